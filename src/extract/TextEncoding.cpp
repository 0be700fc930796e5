#include "extract/TextEncoding.h"

#include <cstddef>
#include <cstdint>

namespace gt {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}
bool isHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Decodes one multi-byte sequence starting at utf8[at]; returns the number of
// bytes it took, or 0 when it is not well-formed.
std::size_t decodeSequence(std::string_view utf8, std::size_t at, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  std::size_t length = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (utf8.size() - at < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[at + i]);
    if (!isContinuation(byte)) {
      return 0;
    }
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  const bool wellFormed = codePoint >= minimum && codePoint <= 0x10FFFF &&
                          !isHighSurrogate(codePoint) && !isLowSurrogate(codePoint);
  return wellFormed ? length : 0;
}

// Writes one or two units; returns how many.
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

void appendUtf8(char32_t codePoint, std::string& utf8) {
  if (codePoint < 0x80) {
    utf8.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    utf8.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    utf8.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    utf8.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    utf8.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    utf8.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    utf8.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    utf8.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    utf8.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    utf8.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

}  // namespace

void utf8ToUtf16(std::string_view utf8, std::u16string& utf16) {
  // Never more units than bytes: sized once, trimmed after.
  utf16.resize(utf8.size());
  std::size_t written = 0;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x80) {
      utf16[written++] = byte;
      ++at;
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = decodeSequence(utf8, at, codePoint);
    if (length == 0) {
      utf16[written++] = kReplacement;
      ++at;
    } else {
      written += writeUtf16(codePoint, &utf16[written]);
      at += length;
    }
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
      appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), utf8);
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      appendUtf8(kReplacement, utf8);
    } else {
      appendUtf8(unit, utf8);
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

}  // namespace gt
