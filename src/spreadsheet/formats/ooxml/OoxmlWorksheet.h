#pragma once

// Streams the cells of one OOXML worksheet part into a sink.

#include <string>
#include <string_view>

#include "spreadsheet/formats/ooxml/OoxmlSharedStrings.h"
#include "spreadsheet/formats/ooxml/OoxmlStyles.h"
#include "spreadsheet/io/ZipArchive.h"
#include "spreadsheet/model/WorkbookSink.h"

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
