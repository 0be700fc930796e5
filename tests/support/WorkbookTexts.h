#pragma once

// What a workbook shows: every sheet in tab order with the displayed texts
// of its cells, for comparing a whole result at once.

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/Spreadsheet.h"

namespace gt::test {

// Non-empty displayed texts by (row, column), both 1-based.
using CellTexts = std::map<std::pair<int, int>, std::string>;

struct SheetTexts {
  std::string name;
  CellTexts texts;
  bool operator==(const SheetTexts&) const = default;
};

void PrintTo(const SheetTexts& sheet, std::ostream* out);

CellTexts textsOf(const sheet::Sheet& sheet);
std::vector<SheetTexts> textsOf(sheet::Workbook& book);
std::vector<std::string> sheetNames(sheet::Workbook& book);

// Opens the file with an engine of its own.
std::vector<SheetTexts> readWorkbookTexts(const std::string& path);

}  // namespace gt::test
