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

  for (const SheetEntry& entry : content.sheets) {
    const Relationship* relationship = findRelationship(relationships, entry.relationshipId);
    if (relationship == nullptr || relationship->external) {
      failDamaged(archive.fileName(), "sheet '" + entry.name + "' has no part");
    }
    const bool isWorksheet = relationshipIs(*relationship, "worksheet");
    sink.beginSheet(entry.name, isWorksheet);
    if (isWorksheet) {
      if (!archive.has(relationship->target))
        failDamaged(archive.fileName(), "the part '" + relationship->target + "' is missing");
      const WorksheetContext context{archive, sharedStrings, styles, content.date1904, entry.name};
      readWorksheet(context, relationship->target, sink);
    }
    sink.endSheet();
  }
}

}  // namespace gt::sheet
