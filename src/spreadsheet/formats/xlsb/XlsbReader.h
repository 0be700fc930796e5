#pragma once

// Reads an Excel binary workbook (.xlsb) from its zip archive, streaming
// every part record by record.

#include <string>

#include "spreadsheet/formats/xlsb/XlsbLimits.h"
#include "spreadsheet/io/ZipArchive.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

// workbookPart is the package's binary workbook part (xl/workbook.bin).
// Throws gt::Failure naming the file, and the part where one is damaged.
void readXlsb(const ZipArchive& archive, const std::string& workbookPart, WorkbookSink& sink,
              const XlsbLimits& limits = {});

}  // namespace gt::sheet
