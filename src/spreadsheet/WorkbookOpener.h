#pragma once

// Opening a workbook file by what it holds: OOXML or ODS in a zip, legacy
// binary formats through the converter, CSV for text files named so.

#include <memory>
#include <string>

#include "spreadsheet/Spreadsheet.h"

namespace gt::sheet {

// Throws gt::Failure naming the file and the reason.
std::unique_ptr<Workbook> openWorkbook(const std::string& path);

}  // namespace gt::sheet
