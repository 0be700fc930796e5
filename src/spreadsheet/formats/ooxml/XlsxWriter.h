#pragma once

// Writes a workbook as an OOXML file with libxlsxwriter, row by row.

#include <string>
#include <string_view>

#include "spreadsheet/model/Workbook.h"

namespace gt::sheet {

// The workbook content type that an extension (xlsx, xlsm, xltx, xltm) needs.
std::string_view workbookContentType(std::string_view extension);

// Writes book to path as OOXML with the content type of extension. Throws
// gt::Failure whose description begins with failurePrefix.
void writeXlsx(const Workbook& book, const std::string& path, std::string_view extension,
               const std::string& failurePrefix);

}  // namespace gt::sheet
