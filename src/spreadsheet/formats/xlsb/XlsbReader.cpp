#include "spreadsheet/formats/xlsb/XlsbReader.h"

#include <vector>

#include "spreadsheet/formats/ooxml/OoxmlPackage.h"
#include "spreadsheet/formats/ooxml/OoxmlStyles.h"
#include "spreadsheet/formats/xlsb/XlsbSharedStrings.h"
#include "spreadsheet/formats/xlsb/XlsbStyles.h"
#include "spreadsheet/formats/xlsb/XlsbWorkbook.h"
#include "spreadsheet/formats/xlsb/XlsbWorksheet.h"
#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {
namespace {

const Relationship* findRelationship(const std::vector<Relationship>& relationships,
                                     std::string_view id) {
  for (const Relationship& relationship : relationships) {
    if (relationship.id == id) return &relationship;
  }
  return nullptr;
}

// The workbook's part of a kind (its shared strings, its styles), when the
// package holds it.
const Relationship* partOfKind(const ZipArchive& archive,
                               const std::vector<Relationship>& relationships,
                               std::string_view kind) {
  for (const Relationship& relationship : relationships) {
    if (!relationship.external && relationshipIs(relationship, kind) &&
        archive.has(relationship.target))
      return &relationship;
  }
  return nullptr;
}

}  // namespace

void readXlsb(const ZipArchive& archive, const std::string& workbookPart, WorkbookSink& sink,
              const XlsbLimits& limits) {
  XlsbBudget budget(archive, limits);
  const XlsbWorkbookContent content = readXlsbWorkbook(budget, workbookPart);
  sink.setDate1904(content.date1904);

  const std::vector<Relationship> relationships = readRelationships(archive, workbookPart);
  XlsbSharedStrings sharedStrings;
  if (const Relationship* part = partOfKind(archive, relationships, "sharedStrings"))
    sharedStrings.read(budget, part->target);
  CellStyles styles;
  if (const Relationship* part = partOfKind(archive, relationships, "styles"))
    readXlsbStyles(budget, part->target, styles);

  int64_t cellsLeft = limits.cells;
  for (const XlsbSheetEntry& entry : content.sheets) {
    const Relationship* relationship = findRelationship(relationships, entry.relationshipId);
    if (relationship == nullptr || relationship->external) {
      failDamaged(archive.fileName(), "sheet '" + entry.name + "' has no part");
    }
    const bool isWorksheet = relationshipIs(*relationship, "worksheet");
    sink.beginSheet(entry.name, isWorksheet);
    if (isWorksheet) {
      if (!archive.has(relationship->target))
        failDamaged(archive.fileName(), "the part '" + relationship->target + "' is missing");
      const XlsbSheetContext context{budget, sharedStrings, styles, cellsLeft, entry.name};
      readXlsbWorksheet(context, relationship->target, sink);
    }
    sink.endSheet();
  }
}

}  // namespace gt::sheet
