#pragma once

// Splits a number format code into its sections and turns each into tokens.

#include <string_view>
#include <vector>

#include "spreadsheet/numfmt/FormatSection.h"

namespace gt::sheet {

// False when the code is not a valid format code (an unclosed quote or
// bracket, a bad condition, more than four sections).
bool parseFormatSections(std::string_view code, std::vector<FormatSection>& sections);

}  // namespace gt::sheet
