#include "spreadsheet/formats/ods/OdsXmlText.h"

#include "core/text/Utf8.h"
#include "spreadsheet/io/XmlText.h"

namespace gt::sheet {
namespace {

void appendSpaces(std::string& out, std::size_t count) {
  if (count == 1) {
    out += "<text:s/>";
  } else {
    out += "<text:s text:c=\"" + std::to_string(count) + "\"/>";
  }
}

// One line of a cell's text. XML white space in a paragraph collapses and
// is dropped at its start, so a run of spaces is written as text:s elements,
// after one plain space where the run does not open the line.
void appendLine(std::string& out, std::string_view line) {
  out += "<text:p>";
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      std::size_t run = 0;
      const bool opensLine = at == 0;
      while (at < line.size() && line[at] == ' ') {
        ++run;
        ++at;
      }
      if (!opensLine) {
        out.push_back(' ');
        --run;
      }
      if (run > 0) appendSpaces(out, run);
      continue;
    }
    const text::DecodedCharacter decoded = text::decodeAt(line, at);
    const char32_t c = decoded.codePoint;
    at += decoded.length;
    if (c == '\t') {
      out += "<text:tab/>";
    } else {
      appendXmlCharacter(out, c);
    }
  }
  out += "</text:p>";
}

}  // namespace

void appendParagraphs(std::string& out, std::string_view text) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    appendLine(out, text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace gt::sheet
