#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/Spreadsheet.h"

namespace gt::testing {

struct CellText {
  int row;
  int column;
  std::string text;
};

struct SheetSpec {
  std::string name;
  std::vector<CellText> cells;
};

using SheetContents = std::map<std::pair<int, int>, std::string>;

// Writes a workbook with these worksheets, in tab order, through the engine.
void writeWorkbook(const std::filesystem::path& path, const std::vector<SheetSpec>& sheets);

// A saved workbook as read back: its sheets in tab order with their texts.
struct SavedSheet {
  std::string name;
  SheetContents contents;
  bool operator==(const SavedSheet&) const = default;
};
std::vector<SavedSheet> readWorkbook(const std::filesystem::path& path);

SheetContents contentsOf(const std::vector<CellText>& cells);

std::string fileBytes(const std::filesystem::path& path);

class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace gt::testing
