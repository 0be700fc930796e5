#include "WorkbookTexts.h"

namespace gt::test {

void PrintTo(const SheetTexts& sheet, std::ostream* out) {
  *out << "sheet '" << sheet.name << "' {";
  for (const auto& [address, text] : sheet.texts) {
    *out << " (" << address.first << "," << address.second << ") '" << text << "'";
  }
  *out << " }";
}

CellTexts textsOf(const sheet::Sheet& sheet) {
  CellTexts texts;
  std::vector<std::int32_t> columns;
  std::string text;
  for (std::int32_t row = 1; row <= sheet.lastRow(); ++row) {
    sheet.usedColumns(row, columns);
    for (std::int32_t column : columns) {
      sheet.text(row, column, text);
      if (!text.empty()) texts[{row, column}] = text;
    }
  }
  return texts;
}

std::vector<SheetTexts> textsOf(sheet::Workbook& book) {
  std::vector<SheetTexts> sheets;
  for (int position = 1; position <= book.sheetCount(); ++position) {
    const sheet::Sheet& sheet = book.sheet(position);
    sheets.push_back({sheet.name(), textsOf(sheet)});
  }
  return sheets;
}

std::vector<std::string> sheetNames(sheet::Workbook& book) {
  std::vector<std::string> names;
  for (int position = 1; position <= book.sheetCount(); ++position) {
    names.push_back(book.sheet(position).name());
  }
  return names;
}

std::vector<SheetTexts> readWorkbookTexts(const std::string& path) {
  sheet::Application engine;
  return textsOf(engine.open(path));
}

}  // namespace gt::test
