#pragma once

// One file format of the engine: which files it reads, judged by their
// content, and which extensions it writes. The registry asks each format in
// turn; the command line and the window reach every format through it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "spreadsheet/io/ZipArchive.h"
#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/model/WorkbookBuilder.h"

namespace gt::sheet {

// What a file is packed in, told by its first bytes.
enum class Container { Zip, Ole2, Text, Binary, Empty };

// A file about to be read: its names, its first bytes and, for a zip file,
// the archive, opened once for every format that looks into it.
class FileProbe {
 public:
  FileProbe(std::string path, std::string head);

  const std::string& path() const { return path_; }
  const std::string& fileName() const { return fileName_; }
  // Lower case, without the dot; empty when the name has none.
  const std::string& extension() const { return extension_; }
  std::string_view head() const { return head_; }
  Container container() const { return container_; }
  // The zip archive; throws gt::Failure naming the file when it is damaged.
  const ZipArchive& zip() const;

 private:
  std::string path_;
  std::string fileName_;
  std::string extension_;
  std::string head_;
  Container container_;
  mutable std::unique_ptr<ZipArchive> zip_;
};

class WorkbookFormat {
 public:
  virtual ~WorkbookFormat() = default;

  // Whether this format reads the probed file. Throws gt::Failure naming the
  // file when the content shows a file that no format can read (damaged,
  // encrypted).
  virtual bool reads(const FileProbe& /*file*/) const { return false; }
  virtual void read(const FileProbe& file, WorkbookBuilder& builder) const;

  virtual bool writes(std::string_view /*extension*/) const { return false; }
  // The extension of what it read ("xlsx" for any OOXML workbook), which a
  // result of a file named without one takes.
  virtual std::string_view extensionRead(const FileProbe& /*file*/) const { return {}; }

  // Whether this format writes files with the extension (lower case).
  // Writes book into file, a new empty file beside the target that the
  // registry puts in the target's place once it is complete. Descriptions of
  // failures begin with failurePrefix.
  virtual void write(const Workbook& book, const std::string& file, std::string_view extension,
                     const std::string& failurePrefix) const;
};

}  // namespace gt::sheet
