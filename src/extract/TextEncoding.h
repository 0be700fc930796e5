#pragma once

// Conversions between the UTF-8 text that the spreadsheet engine holds and the
// UTF-16 code units that the rules count. Both write into a buffer the caller
// reuses from cell to cell, and take a fast path for ASCII.

#include <string>
#include <string_view>

namespace gt {

// Each byte sequence that is not well-formed UTF-8 (a stray continuation byte,
// a truncated or overlong sequence, an encoded surrogate, a value beyond
// U+10FFFF) becomes one U+FFFD per offending byte.
void utf8ToUtf16(std::string_view utf8, std::u16string& utf16);

// A surrogate without its partner becomes U+FFFD. The first-x, last-x and
// position rules cut by code units and may split a pair, leaving half of a
// character that no UTF-8 text can hold; the replacement character keeps the
// result's length and shows the user that a character was cut.
void utf16ToUtf8(std::u16string_view utf16, std::string& utf8);

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

}  // namespace gt
