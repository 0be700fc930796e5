#include "spreadsheet/formats/xlsb/XlsbPackageParts.h"

#include <string_view>

#include "core/text/Utf8.h"
#include "spreadsheet/formats/xlsb/XlsbRecordTypes.h"
#include "spreadsheet/formats/xlsb/XlsbRecordWriter.h"

namespace gt::sheet {
namespace {

using namespace xlsb;

constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr uint16_t kNoParentStyle = 0xFFFF;
// xfGrbitAtr of a cell format: its number format is its own, not its style's.
constexpr uint8_t kOwnNumberFormat = 0x01;
constexpr uint16_t kLocked = 0x1000;

void appendCount(std::string& out, uint16_t type, uint32_t count) {
  appendHeader(out, type, 4);
  appendU32(out, count);
}

// A colour field: automatic, or one of the theme's colours.
void appendColor(std::string& out, int themeColor) {
  if (themeColor < 0) {
    appendU32(out, 0);
    appendU32(out, 0);
    return;
  }
  appendU8(out, 0x06);  // a theme colour
  appendU8(out, static_cast<uint8_t>(themeColor));
  appendU16(out, 0);  // no tint
  appendU32(out, 0);
}

void appendFonts(std::string& out) {
  const std::u16string name = u"Calibri";
  appendCount(out, kBeginFonts, 1);
  appendHeader(out, kFont, 21 + wideStringSize(name));
  appendU16(out, 220);  // 11 points, in twips
  appendU16(out, 0);
  appendU16(out, 400);  // normal weight
  appendU16(out, 0);
  appendU8(out, 0);
  appendU8(out, 2);  // a font family without serifs
  appendU8(out, 0);
  appendU8(out, 0);
  appendColor(out, 1);
  appendU8(out, 2);  // the theme's minor font
  appendWideString(out, name);
  appendRecord(out, kEndFonts);
}

void appendFill(std::string& out, uint32_t pattern) {
  appendHeader(out, kFill, 68);
  appendU32(out, pattern);
  appendColor(out, -1);
  appendColor(out, -1);
  for (int i = 0; i < 12; ++i) appendU32(out, 0);  // no gradient
}

void appendBorders(std::string& out) {
  appendCount(out, kBeginBorders, 1);
  appendHeader(out, kBorder, 51);
  appendU8(out, 0);
  for (int side = 0; side < 5; ++side) {
    appendU16(out, 0);  // no line
    appendColor(out, -1);
  }
  appendRecord(out, kEndBorders);
}

void appendXf(std::string& out, uint16_t parent, uint32_t numberFormat) {
  appendHeader(out, kXf, 16);
  appendU16(out, parent);
  appendU16(out, static_cast<uint16_t>(numberFormat));
  appendU16(out, 0);  // font
  appendU16(out, 0);  // fill
  appendU16(out, 0);  // border
  appendU8(out, 0);
  appendU8(out, 0);
  appendU16(out, kLocked);
  appendU8(out, parent != kNoParentStyle && numberFormat != 0 ? kOwnNumberFormat : 0);
  appendU8(out, 0);
}

}  // namespace

std::string xlsbContentTypesXml(std::size_t sheetCount) {
  std::string out(kDeclaration);
  out +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.bin\" "
      "ContentType=\"application/vnd.ms-excel.sheet.binary.macroEnabled.main\"/>";
  for (std::size_t position = 1; position <= sheetCount; ++position) {
    out += "<Override PartName=\"/" + worksheetPartName(position, "bin") +
           "\" ContentType=\"application/vnd.ms-excel.worksheet\"/>";
  }
  out +=
      "<Override PartName=\"/xl/styles.bin\" ContentType=\"application/vnd.ms-excel.styles\"/>"
      "</Types>";
  return out;
}

std::string xlsbWorkbookPart(const std::vector<SheetTab>& tabs, bool date1904) {
  std::string out;
  appendRecord(out, kBeginBook);
  appendHeader(out, kWbProp, 12);
  appendU32(out, date1904 ? 1 : 0);
  appendU32(out, 0);           // the theme's version
  appendWideString(out, u"");  // no code name
  appendRecord(out, kBeginBookViews);
  appendHeader(out, kBookView, 29);
  for (const uint32_t field : {0u, 460u, 28800u, 17600u, 500u, 0u, 0u}) appendU32(out, field);
  appendU8(out, 0x78);  // the tabs, scroll bars and sheets shown
  appendRecord(out, kEndBookViews);
  appendRecord(out, kBeginBundleShs);
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const std::u16string id = u"rId" + text::toUtf16(std::to_string(tabs[i].part));
    const std::u16string name = text::toUtf16(tabs[i].name);
    appendHeader(out, kBundleSh, 8 + wideStringSize(id) + wideStringSize(name));
    appendU32(out, 0);  // visible
    appendU32(out, static_cast<uint32_t>(i + 1));
    appendWideString(out, id);
    appendWideString(out, name);
  }
  appendRecord(out, kEndBundleShs);
  appendRecord(out, kEndBook);
  return out;
}

std::string xlsbStylesPart(const std::vector<CustomNumberFormat>& customFormats,
                           const std::vector<uint32_t>& cellFormats) {
  std::string out;
  appendRecord(out, kBeginStyleSheet);
  if (!customFormats.empty()) {
    appendCount(out, kBeginFmts, static_cast<uint32_t>(customFormats.size()));
    for (const CustomNumberFormat& format : customFormats) {
      const std::u16string code = text::toUtf16(format.code);
      appendHeader(out, kFmt, 2 + wideStringSize(code));
      appendU16(out, static_cast<uint16_t>(format.id));
      appendWideString(out, code);
    }
    appendRecord(out, kEndFmts);
  }
  appendFonts(out);
  // Excel reserves the first two fills: none and a grey pattern.
  appendCount(out, kBeginFills, 2);
  appendFill(out, 0);
  appendFill(out, 17);
  appendRecord(out, kEndFills);
  appendBorders(out);
  appendCount(out, kBeginCellStyleXfs, 1);
  appendXf(out, kNoParentStyle, 0);
  appendRecord(out, kEndCellStyleXfs);
  appendCount(out, kBeginCellXfs, static_cast<uint32_t>(cellFormats.size()));
  for (const uint32_t numberFormat : cellFormats) appendXf(out, 0, numberFormat);
  appendRecord(out, kEndCellXfs);
  // The Normal style, which every cell format is based on.
  const std::u16string normal = u"Normal";
  appendCount(out, kBeginStyles, 1);
  appendHeader(out, kStyle, 8 + wideStringSize(normal));
  appendU32(out, 0);
  appendU16(out, 1);  // built in
  appendU8(out, 0);   // Normal
  appendU8(out, 0xFF);
  appendWideString(out, normal);
  appendRecord(out, kEndStyles);
  appendCount(out, kBeginDxfs, 0);
  appendRecord(out, kEndDxfs);
  const std::u16string tableStyle = u"TableStyleMedium9";
  const std::u16string pivotStyle = u"PivotStyleMedium4";
  appendHeader(out, kBeginTableStyles, 4 + wideStringSize(tableStyle) + wideStringSize(pivotStyle));
  appendU32(out, 0);
  appendWideString(out, tableStyle);
  appendWideString(out, pivotStyle);
  appendRecord(out, kEndTableStyles);
  appendRecord(out, kEndStyleSheet);
  return out;
}

}  // namespace gt::sheet
