#pragma once

// Parsing a number format code into its ready-to-run form.

#include <memory>
#include <string_view>

#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {

// Never fails: a code that cannot be parsed yields a format that shows
// numbers as General and texts unchanged.
std::unique_ptr<NumberFormat> parseFormatCode(std::string_view code);

}  // namespace gt::sheet
