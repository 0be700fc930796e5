#include "TestWorkbooks.h"

#include <xlsxwriter.h>

#include <stdexcept>

namespace gt::test {

void writeWorkbook(const std::string& path, const std::vector<SheetContent>& sheets) {
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (workbook == nullptr) throw std::runtime_error("cannot start " + path);
  for (const SheetContent& content : sheets) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, content.name.c_str());
    for (const CellContent& cell : content.cells) {
      lxw_format* format = nullptr;
      if (!cell.format.empty()) {
        format = workbook_add_format(workbook);
        format_set_num_format(format, cell.format.c_str());
      }
      const auto row = static_cast<lxw_row_t>(cell.row - 1);
      const auto column = static_cast<lxw_col_t>(cell.column - 1);
      if (cell.number) {
        worksheet_write_number(sheet, row, column, *cell.number, format);
      } else {
        worksheet_write_string(sheet, row, column, cell.text.c_str(), format);
      }
    }
  }
  if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + path);
}

void fillSheet(sheet::Sheet& sheet, const std::vector<CellContent>& cells) {
  for (const CellContent& cell : cells) {
    if (cell.number) throw std::logic_error("an engine sheet takes texts");
    if (!cell.format.empty()) sheet.setNumberFormat(cell.row, cell.column, cell.format);
    sheet.setValue(cell.row, cell.column, cell.text);
  }
}

CellTexts textsOf(const std::vector<CellContent>& cells) {
  CellTexts texts;
  for (const CellContent& cell : cells) {
    if (!cell.number && !cell.text.empty()) texts[{cell.row, cell.column}] = cell.text;
  }
  return texts;
}

}  // namespace gt::test
