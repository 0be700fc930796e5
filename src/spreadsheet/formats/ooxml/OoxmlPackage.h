#pragma once

// The package layer of an OOXML file: relationships between parts and how a
// relationship's target names a part.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/io/ZipArchive.h"

namespace gt::sheet {

struct Relationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // the part name it points to, resolved ("xl/worksheets/sheet1.xml")
  bool external = false;
};

// True when the relationship's type URI ends with "/" + kind.
bool relationshipIs(const Relationship& relationship, std::string_view kind);

// The relationships of a part (from its _rels/<name>.rels); empty when it has
// none.
std::vector<Relationship> readRelationships(const ZipArchive& archive, std::string_view partName);

// A relationship target resolved against the part that holds it: relative
// targets from that part's folder, absolute ones ("/xl/...") from the root;
// backslashes in the target separate folders as slashes do.
std::string resolvePartName(std::string_view sourcePart, std::string_view target);

// The workbook part named by the package's officeDocument relationship (or
// the usual place when the package has no relationships), as stored but with
// slashes between its folders; nothing when the archive holds no such part.
std::optional<std::string> findWorkbookPart(const ZipArchive& archive);

}  // namespace gt::sheet
