#pragma once

// Reads an OpenDocument spreadsheet (.ods, .ots) by streaming its content.xml
// out of the zip container. Only cells that hold a value or text reach the
// sink; the empty rows and columns that office suites write out to the
// sheet's edge cost nothing.

#include <string>

#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

// Emits the tables in tab order with their cells. Each cell carries the text
// the file stores for it (ReadCell::displayText) besides its value. Throws
// gt::Failure naming the file and the reason when it is not a readable
// OpenDocument spreadsheet (not a zip, no content, encrypted, damaged XML,
// cells beyond the sheet limits).
void readOds(const std::string& path, WorkbookSink& sink);

}  // namespace gt::sheet
