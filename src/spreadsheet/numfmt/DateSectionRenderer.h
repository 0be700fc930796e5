#pragma once

// Writes a date and time serial through a date section.

#include <string>

#include "spreadsheet/numfmt/FormatSection.h"

namespace gt::sheet {

// False (and nothing written) when the serial is outside the date system:
// negative, or past 31 December 9999.
bool renderDateSection(const FormatSection& section, double serial, bool date1904,
                       std::string& out);

}  // namespace gt::sheet
