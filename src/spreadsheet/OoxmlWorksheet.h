#pragma once

// Streams the cells of one OOXML worksheet part into a sink.

#include <string>
#include <string_view>

#include "spreadsheet/OoxmlSharedStrings.h"
#include "spreadsheet/OoxmlStyles.h"
#include "spreadsheet/WorkbookSink.h"
#include "spreadsheet/ZipArchive.h"

namespace gt::sheet {

struct WorksheetContext {
  const ZipArchive& archive;
  const SharedStrings& sharedStrings;
  CellStyles& styles;
  bool date1904;
  std::string sheetName;  // named in failures
};

void readWorksheet(const WorksheetContext& context, std::string_view partName, WorkbookSink& sink);

}  // namespace gt::sheet
