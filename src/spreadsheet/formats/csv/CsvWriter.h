#pragma once

// Writes one worksheet as CSV: the displayed texts, comma-separated.

#include <string>

#include "spreadsheet/model/TextForm.h"
#include "spreadsheet/model/Workbook.h"

namespace gt::sheet {

// UTF-8 laid out as form says (byte order mark, separator, line ends), every
// row as wide as the used range. Throws gt::Failure whose description begins
// with failurePrefix.
void writeCsv(const Sheet& sheet, const TextForm& form, const std::string& path,
              const std::string& failurePrefix);

}  // namespace gt::sheet
