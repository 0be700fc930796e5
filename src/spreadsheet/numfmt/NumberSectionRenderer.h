#pragma once

// Writes a non-negative number through a number, scientific or fraction
// section. The caller has chosen the section and written any minus sign.

#include <string>

#include "spreadsheet/numfmt/FormatSection.h"

namespace gt::sheet {

// Whether the number rounds to zero in this section, so that a negative
// value shows without its minus ("-0.001" through "0.00" shows "0.00").
bool showsAsZero(const FormatSection& section, double magnitude);

void renderNumberSection(const FormatSection& section, double magnitude, std::string& out);

}  // namespace gt::sheet
