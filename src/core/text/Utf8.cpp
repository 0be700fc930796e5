#include "core/text/Utf8.h"

namespace gt::text {
namespace {

bool isHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes one or two units at out; returns how many.
std::size_t writeUtf16(char32_t codePoint, char16_t* out) {
  if (codePoint < 0x10000) {
    out[0] = static_cast<char16_t>(codePoint);
    return 1;
  }
  const char32_t offset = codePoint - 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (offset >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
  return 2;
}

// codePoint must be a Unicode scalar value: no surrogate, nothing past U+10FFFF.
void writeUtf8(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

}  // namespace

// Follows the table of well-formed sequences byte by byte: the byte after the
// lead has a narrower range after E0, ED, F0 and F4, which is what keeps out
// overlong forms, surrogates and values past U+10FFFF.
std::size_t illFormedLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t trailing = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;  // a byte that begins no sequence
  }
  std::size_t length = 1;
  while (length <= trailing && at + length < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at + length]);
    if (byte < low || byte > high) break;
    ++length;
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const DecodedCharacter character = decodeAt(text, at);
    if (!character.wellFormed) return false;
    at += character.length;
  }
  return true;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) at += decodeAt(text, at).length;
  return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) {
    at += decodeAt(text, at).length;
  }
  return text.substr(0, at);
}

std::vector<char32_t> codePointsOrBytes(std::string_view text) {
  std::vector<char32_t> codes;
  codes.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const DecodedCharacter character = decodeAt(text, at);
    if (!character.wellFormed) {
      codes.clear();
      for (const char byte : text) codes.push_back(static_cast<unsigned char>(byte));
      return codes;
    }
    codes.push_back(character.codePoint);
    at += character.length;
  }
  return codes;
}

void appendUtf8(char32_t codePoint, std::string& out) {
  const bool scalar =
      !isHighSurrogate(codePoint) && !isLowSurrogate(codePoint) && codePoint <= 0x10FFFF;
  writeUtf8(scalar ? codePoint : kReplacementCharacter, out);
}

void utf8ToUtf16(std::string_view utf8, std::u16string& utf16) {
  // Never more units than bytes: sized once, trimmed after.
  utf16.resize(utf8.size());
  std::size_t written = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x80) {
      utf16[written++] = byte;
      ++at;
      continue;
    }
    const DecodedCharacter character = decodeAt(utf8, at);
    written += writeUtf16(character.codePoint, &utf16[written]);
    at += character.length;
  }
  utf16.resize(written);
}

void utf16ToUtf8(std::u16string_view utf16, std::string& utf8) {
  utf8.clear();
  utf8.reserve(utf16.size() * 3);  // a unit never needs more than three bytes
  for (std::size_t at = 0; at < utf16.size(); ++at) {
    const char32_t unit = utf16[at];
    if (unit < 0x80) {
      utf8.push_back(static_cast<char>(unit));
    } else if (isHighSurrogate(unit) && at + 1 < utf16.size() && isLowSurrogate(utf16[at + 1])) {
      const char32_t low = utf16[++at];
      writeUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), utf8);
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      writeUtf8(kReplacementCharacter, utf8);
    } else {
      writeUtf8(unit, utf8);
    }
  }
}

std::u16string toUtf16(std::string_view utf8) {
  std::u16string utf16;
  utf8ToUtf16(utf8, utf16);
  return utf16;
}

std::string toUtf8(std::u16string_view utf16) {
  std::string utf8;
  utf16ToUtf8(utf16, utf8);
  return utf8;
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const DecodedCharacter character = decodeAt(utf8, at);
    units += character.codePoint >= 0x10000 ? 2 : 1;
    at += character.length;
  }
  return units;
}

}  // namespace gt::text
