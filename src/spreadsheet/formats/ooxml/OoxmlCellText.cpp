#include "spreadsheet/formats/ooxml/OoxmlCellText.h"

#include <array>

#include "core/text/Utf8.h"

namespace gt::sheet {
namespace {

// Bytes copied as they are; every other byte needs a look.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x80; ++byte) plain[byte] = true;
  plain['&'] = plain['<'] = plain['>'] = plain['_'] = false;
  plain['\t'] = plain['\n'] = true;
  return plain;
}();

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether text[at] begins _xHHHH_, which a reader would take for an escape.
bool beginsEscape(std::string_view text, std::size_t at) {
  if (text.size() - at < 7 || text[at + 1] != 'x' || text[at + 6] != '_') return false;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    if (!isHexDigit(text[i])) return false;
  }
  return true;
}

void appendEscape(std::string& out, char32_t c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += "_x";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(c >> shift) & 0xF]);
  out.push_back('_');
}

// The byte at text[at], which is not plain; moves at past what it wrote.
void appendSpecial(std::string& out, std::string_view text, std::size_t& at) {
  const char byte = text[at];
  switch (byte) {
    case '&':
      out += "&amp;";
      ++at;
      return;
    case '<':
      out += "&lt;";
      ++at;
      return;
    case '>':
      out += "&gt;";
      ++at;
      return;
    case '\r':
      out += "&#13;";
      ++at;
      return;
    case '_':
      out += beginsEscape(text, at) ? "_x005F_" : "_";
      ++at;
      return;
    default:
      break;
  }
  if (static_cast<unsigned char>(byte) < 0x80) {
    appendEscape(out, static_cast<unsigned char>(byte));
    ++at;
    return;
  }
  const text::DecodedCharacter c = text::decodeAt(text, at);
  if (!c.wellFormed) {
    out += "\xEF\xBF\xBD";  // not UTF-8: U+FFFD
  } else if (c.codePoint == 0xFFFE || c.codePoint == 0xFFFF) {
    appendEscape(out, c.codePoint);
  } else {
    out.append(text.data() + at, c.length);
  }
  at += c.length;
}

bool isXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

void appendCellText(std::string& out, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t runStart = at;
    while (at < text.size() && kPlainBytes[static_cast<unsigned char>(text[at])]) ++at;
    out.append(text.data() + runStart, at - runStart);
    if (at < text.size()) appendSpecial(out, text, at);
  }
}

bool needsSpacePreserved(std::string_view text) {
  return !text.empty() && (isXmlSpace(text.front()) || isXmlSpace(text.back()));
}

}  // namespace gt::sheet
