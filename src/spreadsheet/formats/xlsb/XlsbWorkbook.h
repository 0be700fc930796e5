#pragma once

// The workbook part of a binary workbook (xl/workbook.bin): the sheets in tab
// order, each with its name and the relationship to its part, and the date
// system. Hidden sheets are listed like the others, as every format's are.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/formats/xlsb/XlsbRecords.h"

namespace gt::sheet {

struct XlsbSheetEntry {
  std::string name;
  std::string relationshipId;
};

struct XlsbWorkbookContent {
  bool date1904 = false;
  std::vector<XlsbSheetEntry> sheets;
};

// Throws naming the file when the part is not a workbook's or is damaged.
XlsbWorkbookContent readXlsbWorkbook(XlsbBudget& budget, std::string_view partName);

}  // namespace gt::sheet
