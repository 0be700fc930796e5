#include "spreadsheet/io/XmlText.h"

#include "core/text/Utf8.h"

namespace gt::sheet {
namespace {

bool allowedInXml(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

void appendXmlCharacter(std::string& out, char32_t c) {
  switch (c) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    case '\r':
      // A literal carriage return would be read as a line feed.
      out += "&#13;";
      return;
    default:
      if (allowedInXml(c)) text::appendUtf8(c, out);
  }
}

void appendXmlAttribute(std::string& out, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const text::DecodedCharacter decoded = text::decodeAt(text, at);
    const char32_t c = decoded.codePoint;
    at += decoded.length;
    if (c == '\t' || c == '\n') {
      // Attribute values turn literal tabs and line feeds into spaces.
      out += c == '\t' ? "&#9;" : "&#10;";
    } else {
      appendXmlCharacter(out, c);
    }
  }
}

}  // namespace gt::sheet
