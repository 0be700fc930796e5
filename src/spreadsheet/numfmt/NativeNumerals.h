#pragma once

// The numerals of East Asian number systems that "[DBNum1]" to "[DBNum3]"
// select together with a Chinese, Japanese or Korean locale ("[$-804]").

#include <cstdint>
#include <string>
#include <string_view>

namespace gt::sheet {

struct NativeNumerals;

// The numerals of one [DBNumN] and locale id; nullptr when the pair has none.
const NativeNumerals* nativeNumerals(int dbNum, uint32_t localeId);

// Replaces the ASCII digits of out from `from` on by the script's digits, one
// for one (what digit placeholders show).
void localiseDigits(const NativeNumerals& numerals, std::string& out, size_t from);

// Writes a General text ("12323", "-0.5", "1.2E+11") as the script reads it:
// the integer part in words with units (一万二千三百二十三), the rest digit
// by digit.
void appendNativeGeneral(const NativeNumerals& numerals, std::string_view general,
                         std::string& out);

}  // namespace gt::sheet
