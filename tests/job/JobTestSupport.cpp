#include "JobTestSupport.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gt::testing {

void writeWorkbook(const std::filesystem::path& path, const std::vector<SheetSpec>& sheets) {
  sheet::Application application;
  sheet::Workbook& book = application.add();
  // Sheets go in front one by one, so the last one is made first.
  for (auto spec = sheets.rbegin(); spec != sheets.rend(); ++spec) {
    sheet::Sheet& sheet = spec == sheets.rbegin() ? book.sheet(1) : book.addSheetBefore(1);
    sheet.setName(spec->name);
    for (const CellText& cell : spec->cells) sheet.setValue(cell.row, cell.column, cell.text);
  }
  book.saveAs(path.string());
}

std::vector<SavedSheet> readWorkbook(const std::filesystem::path& path) {
  sheet::Application application;
  sheet::Workbook& book = application.open(path.string());
  std::vector<SavedSheet> sheets;
  std::vector<std::int32_t> columns;
  for (int position = 1; position <= book.sheetCount(); ++position) {
    const sheet::Sheet& sheet = book.sheet(position);
    SavedSheet saved{sheet.name(), {}};
    for (std::int32_t row = 1; row <= sheet.lastRow(); ++row) {
      sheet.usedColumns(row, columns);
      for (std::int32_t column : columns) {
        std::string text = sheet.text(row, column);
        if (!text.empty()) saved.contents[{row, column}] = std::move(text);
      }
    }
    sheets.push_back(std::move(saved));
  }
  return sheets;
}

SheetContents contentsOf(const std::vector<CellText>& cells) {
  SheetContents contents;
  for (const CellText& cell : cells) contents[{cell.row, cell.column}] = cell.text;
  return contents;
}

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gt-job-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // Folders a test made read-only get their rights back so they can go.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace gt::testing
