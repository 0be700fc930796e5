#include "spreadsheet/formats/ooxml/OoxmlPackage.h"

#include <algorithm>

#include "spreadsheet/io/XmlStream.h"

namespace gt::sheet {
namespace {

class RelationshipsHandler : public XmlHandler {
 public:
  RelationshipsHandler(std::string sourcePart, std::vector<Relationship>& found)
      : sourcePart_(std::move(sourcePart)), found_(found) {}

  void startElement(std::string_view name, const char** attributes) override {
    if (name != "Relationship") return;
    const char* id = findAttribute(attributes, "Id");
    const char* type = findAttribute(attributes, "Type");
    const char* target = findAttribute(attributes, "Target");
    const char* mode = findAttribute(attributes, "TargetMode");
    if (id == nullptr || type == nullptr || target == nullptr) return;
    Relationship relationship;
    relationship.id = id;
    relationship.type = type;
    relationship.external = mode != nullptr && std::string_view(mode) == "External";
    relationship.target =
        relationship.external ? std::string(target) : resolvePartName(sourcePart_, target);
    found_.push_back(std::move(relationship));
  }
  void endElement(std::string_view) override {}
  void characters(std::string_view) override {}

 private:
  std::string sourcePart_;
  std::vector<Relationship>& found_;
};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// Some writers separate the folders of part names, and of relationship
// targets, with backslashes; office suites read them as slashes.
std::string withSlashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

std::string relationshipsPartOf(std::string_view partName) {
  const std::size_t slash = partName.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(partName) + ".rels";
  return std::string(partName.substr(0, slash + 1)) + "_rels/" +
         std::string(partName.substr(slash + 1)) + ".rels";
}

}  // namespace

bool relationshipIs(const Relationship& relationship, std::string_view kind) {
  const std::string_view type = relationship.type;
  return type.size() > kind.size() && type.ends_with(kind) &&
         type[type.size() - kind.size() - 1] == '/';
}

std::vector<Relationship> readRelationships(const ZipArchive& archive, std::string_view partName) {
  std::vector<Relationship> found;
  const std::string relsPart = relationshipsPartOf(partName);
  if (!archive.has(relsPart)) return found;
  RelationshipsHandler handler(std::string(partName), found);
  parseXmlPart(archive, relsPart, handler);
  return found;
}

std::string resolvePartName(std::string_view sourcePart, std::string_view target) {
  std::string path;
  const std::string decoded = withSlashes(percentDecoded(target));
  if (!decoded.empty() && decoded.front() == '/') {
    path = decoded.substr(1);
  } else {
    const std::size_t slash = sourcePart.rfind('/');
    path = (slash == std::string_view::npos ? std::string()
                                            : std::string(sourcePart.substr(0, slash + 1))) +
           decoded;
  }
  // Collapse "." and ".." segments.
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string resolved;
  for (const std::string& segment : segments) {
    if (!resolved.empty()) resolved += '/';
    resolved += segment;
  }
  return resolved;
}

std::optional<std::string> findWorkbookPart(const ZipArchive& archive) {
  for (const Relationship& relationship : readRelationships(archive, "")) {
    if (!relationship.external && relationshipIs(relationship, "officeDocument")) {
      if (auto stored = archive.find(relationship.target)) return withSlashes(*stored);
    }
  }
  if (auto stored = archive.find("xl/workbook.xml")) return withSlashes(*stored);
  return std::nullopt;
}

}  // namespace gt::sheet
