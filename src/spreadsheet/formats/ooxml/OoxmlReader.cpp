#include "spreadsheet/formats/ooxml/OoxmlReader.h"

#include <string_view>
#include <vector>

#include "spreadsheet/formats/ooxml/OoxmlPackage.h"
#include "spreadsheet/formats/ooxml/OoxmlSharedStrings.h"
#include "spreadsheet/formats/ooxml/OoxmlStyles.h"
#include "spreadsheet/formats/ooxml/OoxmlWorksheet.h"
#include "spreadsheet/io/OpenFailure.h"
#include "spreadsheet/io/XmlStream.h"

namespace gt::sheet {
namespace {

struct SheetEntry {
  std::string name;
  std::string relationshipId;
};

struct WorkbookPartContent {
  bool isWorkbook = false;
  bool date1904 = false;
  std::vector<SheetEntry> sheets;
};

bool isTrue(const char* value) {
  const std::string_view text = value == nullptr ? "" : value;
  return text == "1" || text == "true";
}

class WorkbookPartHandler : public XmlHandler {
 public:
  explicit WorkbookPartHandler(WorkbookPartContent& content) : content_(content) {}

  void startElement(std::string_view name, const char** attributes) override {
    if (first_) {
      first_ = false;
      content_.isWorkbook = name == "workbook";
    }
    if (name == "workbookPr") {
      content_.date1904 = isTrue(findAttribute(attributes, "date1904"));
    } else if (name == "sheet") {
      const char* sheetName = findAttribute(attributes, "name");
      const char* id = findAttribute(attributes, "id");
      content_.sheets.push_back(
          SheetEntry{sheetName == nullptr ? "" : sheetName, id == nullptr ? "" : id});
    }
  }
  void endElement(std::string_view) override {}
  void characters(std::string_view) override {}

 private:
  WorkbookPartContent& content_;
  bool first_ = true;
};

const Relationship* findRelationship(const std::vector<Relationship>& relationships,
                                     std::string_view id) {
  for (const Relationship& relationship : relationships) {
    if (relationship.id == id) return &relationship;
  }
  return nullptr;
}

const Relationship* findRelationshipOfKind(const std::vector<Relationship>& relationships,
                                           std::string_view kind) {
  for (const Relationship& relationship : relationships) {
    if (!relationship.external && relationshipIs(relationship, kind)) return &relationship;
  }
  return nullptr;
}

}  // namespace

void readOoxml(const ZipArchive& archive, const std::string& workbookPart, WorkbookSink& sink) {
  WorkbookPartContent content;
  WorkbookPartHandler workbookHandler(content);
  parseXmlPart(archive, workbookPart, workbookHandler);
  if (!content.isWorkbook) {
    failOpen(archive.fileName(),
             "the file is not a workbook (it is a zip archive holding another kind of document)");
  }
  sink.setDate1904(content.date1904);

  const std::vector<Relationship> relationships = readRelationships(archive, workbookPart);
  SharedStrings sharedStrings;
  if (const Relationship* strings = findRelationshipOfKind(relationships, "sharedStrings");
      strings != nullptr && archive.has(strings->target)) {
    sharedStrings.read(archive, strings->target);
  }
  CellStyles styles;
  if (const Relationship* stylesPart = findRelationshipOfKind(relationships, "styles");
      stylesPart != nullptr && archive.has(stylesPart->target)) {
    styles.read(archive, stylesPart->target);
  }

  // A sheet listed without a part behind it is left out, as Excel leaves it
  // out when it repairs the file; a file of no readable sheet is refused.
  std::string firstLeftOut;
  int given = 0;
  for (const SheetEntry& entry : content.sheets) {
    const Relationship* relationship = findRelationship(relationships, entry.relationshipId);
    const bool hasPart =
        relationship != nullptr && !relationship->external && archive.has(relationship->target);
    const bool isWorksheet = relationship != nullptr && relationshipIs(*relationship, "worksheet");
    if (!hasPart && (isWorksheet || relationship == nullptr || relationship->external)) {
      const std::string why =
          relationship == nullptr || relationship->external
              ? "sheet '" + entry.name + "' has no part in the file"
              : "the part '" + relationship->target + "' of sheet '" + entry.name + "' is missing";
      if (firstLeftOut.empty()) firstLeftOut = why;
      sink.warn(why + ", so the sheet was left out");
      continue;
    }
    ++given;
    sink.beginSheet(entry.name, isWorksheet);
    if (isWorksheet) {
      const WorksheetContext context{archive, sharedStrings, styles, content.date1904, entry.name};
      readWorksheet(context, relationship->target, sink);
    }
    sink.endSheet();
  }
  if (given == 0 && !firstLeftOut.empty()) failDamaged(archive.fileName(), firstLeftOut);
}

}  // namespace gt::sheet
