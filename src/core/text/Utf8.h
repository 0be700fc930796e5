#pragma once

// The one place that reads and writes UTF-8: every text of the program is
// UTF-8, and the rules work on its UTF-16 code units.
//
// Malformed input. Every function here reads bytes that are not well-formed
// UTF-8 the same way, the Unicode standard's "substitution of maximal
// subparts": each maximal subpart of an ill-formed sequence is one character,
// U+FFFD. A maximal subpart is the longest run of bytes that begins a
// well-formed sequence (a lead byte and the continuation bytes it allows)
// but does not complete it; a byte that can begin no sequence (a stray
// continuation byte, C0, C1, F5..FF) is one on its own. So "\xE2\x82" cut
// short is one U+FFFD, while an overlong "\xC0\xAF", an encoded surrogate
// "\xED\xA0\x80" and "\xF4\x90\x80\x80" beyond U+10FFFF are one U+FFFD per
// byte. Well-formed sequences follow the table of the standard: no
// overlong forms, no surrogates, nothing above U+10FFFF.
//
// Encoding never writes ill-formed UTF-8: a surrogate code point, a code point
// above U+10FFFF and an unpaired UTF-16 surrogate are written as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gt::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct DecodedCharacter {
  char32_t codePoint;  // U+FFFD for a maximal subpart of an ill-formed sequence
  std::size_t length;  // the bytes it takes, at least one
  bool wellFormed;
};

// How many bytes the maximal subpart of the ill-formed sequence that starts
// at text[at] takes; decodeAt's rare path.
std::size_t illFormedLength(std::string_view text, std::size_t at);

// The character that starts at text[at]; at must be inside text. Inline: the
// rules decode every cell with it. The lead byte gives the length, the value
// decoded is then checked against overlong forms, surrogates and values past
// U+10FFFF; only an ill-formed sequence takes the slower, byte-by-byte path.
inline DecodedCharacter decodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t trailing = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    trailing = 1, codePoint = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    trailing = 2, codePoint = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    trailing = 3, codePoint = lead & 0x07, smallest = 0x10000;
  } else {
    return {kReplacementCharacter, 1, false};
  }
  if (text.size() - at <= trailing)
    return {kReplacementCharacter, illFormedLength(text, at), false};
  for (std::size_t i = 1; i <= trailing; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if ((byte & 0xC0) != 0x80) return {kReplacementCharacter, illFormedLength(text, at), false};
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) {
    return {kReplacementCharacter, illFormedLength(text, at), false};
  }
  return {codePoint, trailing + 1, true};
}

bool isValidUtf8(std::string_view text);

// Characters, each maximal subpart of an ill-formed sequence counting as one.
std::size_t characterCount(std::string_view text);

// The first count characters of text (all of it when it has fewer); never
// ends inside a sequence.
std::string_view firstCharacters(std::string_view text, std::size_t count);

// The code points of well-formed text. Text that is not well-formed UTF-8
// (a file name from a foreign system, say) is read as Latin-1 instead, each
// byte one code point, so that every byte still stands for itself.
std::vector<char32_t> codePointsOrBytes(std::string_view text);

void appendUtf8(char32_t codePoint, std::string& out);

// UTF-8 to and from UTF-16. Both write into a buffer the caller reuses from
// cell to cell (no allocation once it is large enough) and take a fast path
// for ASCII. A UTF-16 result may hold half of a pair when a rule cut one:
// it is written as U+FFFD, which keeps the result's length and shows the user
// that a character was cut.
void utf8ToUtf16(std::string_view utf8, std::u16string& utf16);
void utf16ToUtf8(std::u16string_view utf16, std::string& utf8);
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// The UTF-16 code units of text: how spreadsheet applications measure a cell.
std::size_t utf16Length(std::string_view utf8);

}  // namespace gt::text
