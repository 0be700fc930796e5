#pragma once

// Writes a workbook as an Excel 97-2003 file (.xls, .xlt): a BIFF8 workbook
// stream in an OLE2 compound file.

#include <string>
#include <string_view>

#include "spreadsheet/model/Workbook.h"

namespace gt::sheet {

// Writes book to path; extension "xlt" marks the file as a template.
// Throws gt::Failure whose description begins with failurePrefix, before
// anything is written when the workbook does not fit the format (more than
// 65,536 rows or 256 columns in a sheet).
void writeXls(const Workbook& book, const std::string& path, std::string_view extension,
              const std::string& failurePrefix);

}  // namespace gt::sheet
