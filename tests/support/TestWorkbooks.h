#pragma once

// Workbooks described cell by cell: written as another program writes them
// (with libxlsxwriter), or put into a sheet of the engine.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "WorkbookTexts.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::test {

struct CellContent {
  // A text cell.
  CellContent(int row, int column, std::string text)
      : row(row), column(column), text(std::move(text)) {}
  // A text cell with a number format code.
  CellContent(int row, int column, std::string text, std::string format)
      : row(row), column(column), text(std::move(text)), format(std::move(format)) {}
  // A number cell shown through a number format code ("" for General).
  CellContent(int row, int column, double number, std::string format)
      : row(row), column(column), number(number), format(std::move(format)) {}

  int row;  // 1-based, as the sheet shows it
  int column;
  std::string text;
  std::optional<double> number;
  std::string format;
};

struct SheetContent {
  std::string name;
  std::vector<CellContent> cells;
};

// An xlsx file written by libxlsxwriter, the sheets in this order.
void writeWorkbook(const std::string& path, const std::vector<SheetContent>& sheets);

// Sets the cells' texts (a format first where one is given) in an engine
// sheet; number cells are not for the engine's sheets.
void fillSheet(sheet::Sheet& sheet, const std::vector<CellContent>& cells);

// The texts the text cells hold.
CellTexts textsOf(const std::vector<CellContent>& cells);

}  // namespace gt::test
