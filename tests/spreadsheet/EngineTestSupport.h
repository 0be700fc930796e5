#pragma once

// Helpers for engine tests: a scratch folder per test, zip files written
// from hand-made parts, and a minimal OOXML package to vary.

#include <map>
#include <string>
#include <vector>

namespace gt::sheet::test {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Names of the entries of the folder, sorted.
  std::vector<std::string> entries() const;

 private:
  std::string path_;
};

using ZipParts = std::map<std::string, std::string>;

void writeZip(const std::string& path, const ZipParts& parts);
void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);
// One part of a zip file; empty when missing.
std::string readZipPart(const std::string& path, const std::string& part);

// A workbook package with one worksheet "Data" whose sheetData holds rows;
// callers replace or add parts for odd cases.
ZipParts ooxmlPackage(const std::string& sheetDataRows);
std::string worksheetXml(const std::string& sheetDataRows);

}  // namespace gt::sheet::test
