#pragma once

// Saving a workbook in the format that the target's extension names.

#include <string>

#include "spreadsheet/Spreadsheet.h"

namespace gt::sheet {

// Writes beside the target and renames over it only when complete; throws
// gt::Failure naming the file and the reason, leaving any old file as it was.
void saveWorkbook(const Workbook& book, const std::string& path);

}  // namespace gt::sheet
