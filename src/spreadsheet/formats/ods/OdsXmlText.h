#pragma once

// Texts as OpenDocument content.xml carries them: escaped for XML, and a
// cell's text as paragraphs whose spaces, tabs and line breaks survive the
// white-space rules of OpenDocument text.

#include <string>
#include <string_view>

namespace gt::sheet {

// text escaped for an attribute value in double quotes.
void appendXmlAttribute(std::string& out, std::string_view text);

// text as <text:p> paragraphs, one per line. Characters that XML cannot
// carry (control characters other than tab, line feed and carriage return)
// are left out, as office suites leave them out; bytes that are not UTF-8
// become U+FFFD.
void appendParagraphs(std::string& out, std::string_view text);

}  // namespace gt::sheet
