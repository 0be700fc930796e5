#pragma once

// Text escaped for the XML parts that more than one writer makes: characters
// XML cannot carry (control characters other than tab, line feed and carriage
// return) are left out, as office suites leave them out; bytes that are not
// UTF-8 become U+FFFD.

#include <string>
#include <string_view>

namespace gt::sheet {

// One character of element or attribute content.
void appendXmlCharacter(std::string& out, char32_t c);

// text escaped for an attribute value in double quotes.
void appendXmlAttribute(std::string& out, std::string_view text);

}  // namespace gt::sheet
