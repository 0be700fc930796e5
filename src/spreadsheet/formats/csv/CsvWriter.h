#pragma once

// Writes one worksheet as CSV: the displayed texts, comma-separated.

#include <string>

#include "spreadsheet/model/Workbook.h"

namespace gt::sheet {

// UTF-8 with a byte order mark (so that spreadsheet applications take the
// text as UTF-8), CR LF line ends, every row as wide as the used range.
// Throws gt::Failure whose description begins with failurePrefix.
void writeCsv(const Sheet& sheet, const std::string& path, const std::string& failurePrefix);

}  // namespace gt::sheet
