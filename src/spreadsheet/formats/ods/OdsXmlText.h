#pragma once

// A cell's text as OpenDocument content.xml carries it: paragraphs whose
// spaces, tabs and line breaks survive the white-space rules of OpenDocument
// text (attribute values are escaped by io/XmlText.h).

#include <string>
#include <string_view>

namespace gt::sheet {

// text as <text:p> paragraphs, one per line. Characters that XML cannot
// carry (control characters other than tab, line feed and carriage return)
// are left out, as office suites leave them out; bytes that are not UTF-8
// become U+FFFD.
void appendParagraphs(std::string& out, std::string_view text);

}  // namespace gt::sheet
