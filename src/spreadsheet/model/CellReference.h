#pragma once

// A1-style cell references.

#include <cstdint>
#include <string>
#include <string_view>

namespace gt::sheet {

struct CellPosition {
  int32_t row = 0;  // 1-based; 0 when the reference names no row
  int32_t column = 0;
};

// Reads "B7" (also "$B$7"). False when it is not a reference; a reference
// outside the sheet (beyond XFD1048576) is read but has row or column out of
// range, for the caller to report.
bool parseCellReference(std::string_view text, CellPosition& position);

// "A", "Z", "AA", ... "XFD".
std::string columnName(int32_t column);
std::string cellName(int32_t row, int32_t column);

}  // namespace gt::sheet
