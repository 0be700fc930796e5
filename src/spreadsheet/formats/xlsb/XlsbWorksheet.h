#pragma once

// Streams the cells of one binary worksheet part into a sink, row by row as
// the part gives them.

#include <string>
#include <string_view>

#include "spreadsheet/formats/ooxml/OoxmlStyles.h"
#include "spreadsheet/formats/xlsb/XlsbRecords.h"
#include "spreadsheet/formats/xlsb/XlsbSharedStrings.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

struct XlsbSheetContext {
  XlsbBudget& budget;
  const XlsbSharedStrings& sharedStrings;
  CellStyles& styles;
  int64_t& cellsLeft;     // of the whole workbook
  std::string sheetName;  // named in failures
};

void readXlsbWorksheet(const XlsbSheetContext& context, std::string_view partName,
                       WorkbookSink& sink);

}  // namespace gt::sheet
