#pragma once

// The rules a sheet name must follow, as the spreadsheet application applies
// them when a sheet is named.

#include <string>
#include <string_view>
#include <vector>

namespace gt::sheet {

// Why a name cannot be a sheet name; empty when it can.
std::string sheetNameProblem(std::string_view name);

// True when two names are the same without regard to case.
bool sameSheetName(std::string_view a, std::string_view b);

// A valid sheet name made from any text (a file's base name): forbidden
// characters become "_", the name is cut to the longest length allowed;
// fallback when nothing usable is left.
std::string makeSheetName(std::string_view text, std::string_view fallback);

}  // namespace gt::sheet
