// Parses a number format code and formats a number and a text with it.
// Input: 8 bytes of a double, one byte whose low bit picks the 1904 date
// system, then the code. The parser is called directly rather than through
// the process-wide cache, which would grow with every new code.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "spreadsheet/numfmt/FormatCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = sizeof(double) + 1;
  if (size < kHeader) return 0;
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  const bool date1904 = (data[sizeof(double)] & 1) != 0;
  const std::string_view code(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);

  const auto format = gt::sheet::parseFormatCode(code);
  std::string out;
  format->formatNumber(value, date1904, out);
  format->formatNumber(-value, date1904, out);
  format->formatText(code, out);
  return 0;
}
