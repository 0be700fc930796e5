#pragma once

// Reading the UTF-8 texts the engine holds one character at a time, for
// writers that must re-encode them (UTF-16 in BIFF) or vet them (XML).

#include <string_view>

namespace gt::sheet {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character at text[at]; moves at past it. A byte that does not begin a
// well-formed UTF-8 sequence (a stray continuation byte, a truncated or
// overlong sequence, an encoded surrogate, a value beyond U+10FFFF) is taken
// alone and read as U+FFFD.
char32_t readCodePoint(std::string_view text, std::size_t& at);

}  // namespace gt::sheet
