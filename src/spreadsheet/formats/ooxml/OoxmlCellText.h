#pragma once

// A cell's text as the content of an OOXML <t> element, so that it reads
// back exactly as it was.
//
// XML 1.0 cannot hold most control characters, not even as character
// references, nor U+FFFE and U+FFFF; those are written as _xHHHH_, the
// escape Excel writes and reads (and so does our reader). A text that holds
// such an escape literally gets its underscore escaped as _x005F_, so it
// too reads back as written. A carriage return is written as a character
// reference: a literal one would be read as a line feed. Bytes that are not
// UTF-8 are written as U+FFFD, as the XML parser would refuse the file.

#include <cstddef>
#include <string>
#include <string_view>

namespace gt::sheet {

// Appends text, escaped, to out.
void appendCellText(std::string& out, std::string_view text);

// Whether the text begins or ends with white space, which XML readers drop
// unless the element says xml:space="preserve".
bool needsSpacePreserved(std::string_view text);

}  // namespace gt::sheet
