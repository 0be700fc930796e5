#include "spreadsheet/formats/ooxml/XlsxPackageParts.h"

#include "spreadsheet/io/XmlText.h"

namespace gt::sheet {
namespace {

constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationshipKinds =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kSheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";

void appendRelationship(std::string& out, std::string_view id, std::string_view kind,
                        std::string_view target) {
  out += "<Relationship Id=\"";
  out += id;
  out += "\" Type=\"";
  out += kRelationshipKinds;
  out += '/';
  out += kind;
  out += "\" Target=\"";
  out += target;
  out += "\"/>";
}

std::string relationshipsStart() {
  std::string out(kDeclaration);
  out += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  return out;
}

// Excel wants a font, the two fills it reserves, a border and the Normal
// style in every styles part, even where no cell uses them.
constexpr std::string_view kStylesSkeleton =
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
    "<scheme val=\"minor\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs>";
constexpr std::string_view kStylesEnd =
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";

}  // namespace

std::string_view workbookContentType(std::string_view extension) {
  if (extension == "xlsm") return "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
  if (extension == "xltx")
    return "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
  if (extension == "xltm") return "application/vnd.ms-excel.template.macroEnabled.main+xml";
  return kSheetContentType;
}

std::string worksheetPartName(std::size_t position, std::string_view partExtension) {
  return "xl/worksheets/sheet" + std::to_string(position) + "." + std::string(partExtension);
}

std::string contentTypesXml(std::string_view workbookType, std::size_t sheetCount) {
  std::string out(kDeclaration);
  out +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"";
  out += workbookType;
  out += "\"/>";
  for (std::size_t position = 1; position <= sheetCount; ++position) {
    out += "<Override PartName=\"/";
    out += worksheetPartName(position);
    out +=
        "\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  }
  out +=
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "</Types>";
  return out;
}

std::string packageRelationshipsXml(std::string_view partExtension) {
  std::string out = relationshipsStart();
  appendRelationship(out, "rId1", "officeDocument", "xl/workbook." + std::string(partExtension));
  out += "</Relationships>";
  return out;
}

std::string workbookXml(const std::vector<SheetTab>& tabs, bool date1904) {
  std::string out(kDeclaration);
  out += "<workbook xmlns=\"";
  out += kMainNamespace;
  out += "\" xmlns:r=\"";
  out += kRelationshipKinds;
  out += "\">";
  out += date1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>";
  out += "<bookViews><workbookView/></bookViews><sheets>";
  for (const SheetTab& tab : tabs) {
    const std::string number = std::to_string(tab.part);
    out += "<sheet name=\"";
    appendXmlAttribute(out, tab.name);
    out += "\" sheetId=\"" + number + "\" r:id=\"rId" + number + "\"/>";
  }
  out += "</sheets></workbook>";
  return out;
}

std::string workbookRelationshipsXml(std::size_t sheetCount, std::string_view partExtension) {
  std::string out = relationshipsStart();
  for (std::size_t position = 1; position <= sheetCount; ++position) {
    // Targets are relative to the workbook part's folder, xl/.
    appendRelationship(out, "rId" + std::to_string(position), "worksheet",
                       worksheetPartName(position, partExtension).substr(3));
  }
  appendRelationship(out, "rId" + std::to_string(sheetCount + 1), "styles",
                     "styles." + std::string(partExtension));
  out += "</Relationships>";
  return out;
}

std::string stylesXml(const std::vector<CustomNumberFormat>& customFormats,
                      const std::vector<uint32_t>& cellFormats) {
  std::string out(kDeclaration);
  out += "<styleSheet xmlns=\"";
  out += kMainNamespace;
  out += "\">";
  if (!customFormats.empty()) {
    out += "<numFmts count=\"" + std::to_string(customFormats.size()) + "\">";
    for (const CustomNumberFormat& format : customFormats) {
      out += "<numFmt numFmtId=\"" + std::to_string(format.id) + "\" formatCode=\"";
      appendXmlAttribute(out, format.code);
      out += "\"/>";
    }
    out += "</numFmts>";
  }
  out += kStylesSkeleton;
  out += "<cellXfs count=\"" + std::to_string(cellFormats.size()) + "\">";
  for (const uint32_t numberFormat : cellFormats) {
    out += "<xf numFmtId=\"" + std::to_string(numberFormat) +
           "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"";
    out += numberFormat == 0 ? "/>" : " applyNumberFormat=\"1\"/>";
  }
  out += "</cellXfs>";
  out += kStylesEnd;
  return out;
}

}  // namespace gt::sheet
