#pragma once

// The UTF-16 code units that BIFF8 stores its texts in, made from the UTF-8
// texts the engine holds.

#include <string>
#include <string_view>

namespace gt::sheet {

// Appends the UTF-16 form of utf8 to out. Each byte that does not belong to
// a well-formed UTF-8 sequence becomes one U+FFFD, so that a damaged text
// still gives a text every reader takes.
void appendUtf16(std::string_view utf8, std::u16string& out);

// The number of UTF-16 code units of utf8, counted as appendUtf16 makes them.
std::size_t utf16Length(std::string_view utf8);

}  // namespace gt::sheet
