#pragma once

// Streaming XML parsing of one zip part with expat, fed piece by piece.
// Document type declarations and entities are refused, so no entity
// expansion can blow up. Element names arrive without their namespace prefix
// (the local name only); findAttribute matches attributes by local name.

#include <string>
#include <string_view>

#include "spreadsheet/io/ZipArchive.h"

namespace gt::sheet {

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // attributes: name, value, name, value, ..., nullptr (as written).
  virtual void startElement(std::string_view name, const char** attributes) = 0;
  virtual void endElement(std::string_view name) = 0;
  virtual void characters(std::string_view text) = 0;
};

// Parses the part into handler. Throws gt::Failure naming the file, the part
// and the line when the XML is damaged; exceptions from the handler pass
// through.
void parseXmlPart(const ZipArchive& archive, std::string_view partName, XmlHandler& handler);

// The value of an attribute (by local name), or null.
const char* findAttribute(const char** attributes, std::string_view name);

}  // namespace gt::sheet
