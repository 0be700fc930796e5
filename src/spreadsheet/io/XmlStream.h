#pragma once

// Streaming XML parsing of one zip part, or of a whole XML file, with
// expat, fed piece by piece.
// Document type declarations and entities are refused, so no entity
// expansion can blow up. Element and attribute names arrive as XmlNames
// says: by default without their namespace prefix (the local name only),
// which findAttribute(attributes, name) matches.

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

enum class XmlNames {
  // The local name, its prefix cut off ("x:c" arrives as "c"). Parsing runs
  // without namespace processing, notably faster.
  Local,
  // The namespace URI, kNamespaceSeparator, the local name, whatever prefix
  // the file gives the namespace; for formats whose names are told apart by
  // their namespace.
  Namespaced,
};

inline constexpr char kNamespaceSeparator = '|';

// Parses the part into handler. Throws gt::Failure naming the file, the part
// and the line when the XML is damaged (in Namespaced mode, also when a
// prefix is used that no namespace declaration binds); exceptions from the
// handler pass through.
void parseXmlPart(const ZipArchive& archive, std::string_view partName, XmlHandler& handler,
                  XmlNames names = XmlNames::Local);

// As parseXmlPart, for large and plain XML (sheet data, spreadsheet
// content): a part in UTF-8 is read by XmlScanner, several times faster than
// expat and as strict about what it refuses; any other goes to expat.
void scanXmlPart(const ZipArchive& archive, std::string_view partName, XmlHandler& handler,
                 XmlNames names = XmlNames::Local);

// Parses a whole file (a flat XML document) the same way, reading it in
// pieces; failures name fileName.
void parseXmlFile(const std::string& path, const std::string& fileName, XmlHandler& handler,
                  XmlNames names = XmlNames::Local);

// Parses a document held in memory the same way; failures name fileName.
void parseXmlText(std::string_view text, const std::string& fileName, XmlHandler& handler,
                  XmlNames names = XmlNames::Local);

// The value of an attribute (by local name), or null.
const char* findAttribute(const char** attributes, std::string_view name);

// A name in Namespaced mode, split; a name in no namespace has an empty uri.
struct ExpandedName {
  std::string_view uri;
  std::string_view local;
};
ExpandedName splitExpandedName(std::string_view name);

// In Namespaced mode: the value of the attribute of that namespace and local
// name, or null.
const char* findAttribute(const char** attributes, std::string_view uri, std::string_view local);

}  // namespace gt::sheet
