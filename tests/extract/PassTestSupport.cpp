#include "PassTestSupport.h"

#include <stdlib.h>

#include <stdexcept>

namespace gt::testing {

SheetContents contentsOf(const sheet::Sheet& sheet) {
  SheetContents contents;
  std::vector<std::int32_t> columns;
  std::string text;
  for (std::int32_t row = 1; row <= sheet.lastRow(); ++row) {
    sheet.usedColumns(row, columns);
    for (std::int32_t column : columns) {
      sheet.text(row, column, text);
      if (!text.empty()) contents[{row, column}] = text;
    }
  }
  return contents;
}

SheetContents contentsOf(const std::vector<CellText>& cells) {
  SheetContents contents;
  for (const CellText& cell : cells) {
    if (!cell.text.empty()) contents[{cell.row, cell.column}] = cell.text;
  }
  return contents;
}

std::vector<std::string> sheetNames(sheet::Workbook& workbook) {
  std::vector<std::string> names;
  for (int position = 1; position <= workbook.sheetCount(); ++position) {
    names.push_back(workbook.sheet(position).name());
  }
  return names;
}

sheet::Workbook& savedWorkbook(sheet::Application& application, const std::filesystem::path& folder,
                               const std::string& fileName, const std::vector<SheetSpec>& sheets) {
  sheet::Workbook& draft = application.add();
  // Sheets go in front one by one, so the last one is made first.
  for (auto spec = sheets.rbegin(); spec != sheets.rend(); ++spec) {
    sheet::Sheet& sheet = spec == sheets.rbegin() ? draft.sheet(1) : draft.addSheetBefore(1);
    sheet.setName(spec->name);
    for (const CellText& cell : spec->cells) sheet.setValue(cell.row, cell.column, cell.text);
  }
  const std::filesystem::path path = folder / fileName;
  draft.saveAs(path.string());
  return application.open(path.string());
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gt-pass-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace gt::testing
