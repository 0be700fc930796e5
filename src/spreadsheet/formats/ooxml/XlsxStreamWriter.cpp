#include "spreadsheet/formats/ooxml/XlsxStreamWriter.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/Failure.h"
#include "core/text/Utf8.h"
#include "spreadsheet/formats/ooxml/OoxmlCellText.h"
#include "spreadsheet/model/CellReference.h"
#include "spreadsheet/model/CellStore.h"

namespace gt::sheet {
namespace {

// Sheet XML is packed in pieces of about this size.
constexpr std::size_t kPieceSize = std::size_t{1} << 17;
constexpr std::size_t kMaxCellCharacters = 32767;

constexpr std::string_view kWorksheetStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";

// The error values a cell can hold in Excel; another code is kept as text.
constexpr std::string_view kErrorValues[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                             "#NAME?", "#NUM!",   "#N/A",    "#GETTING_DATA"};

bool isErrorValue(std::string_view code) {
  for (const std::string_view error : kErrorValues) {
    if (error == code) return true;
  }
  return false;
}

void appendColumnName(std::string& out, uint32_t column) {
  char letters[4];
  int count = 0;
  for (++column; column > 0; column = (column - 1) / 26)
    letters[count++] = static_cast<char>('A' + (column - 1) % 26);
  while (count > 0) out.push_back(letters[--count]);
}

void appendInteger(std::string& out, int64_t value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

// The shortest decimal that reads back as the same double.
void appendNumber(std::string& out, double value) {
  char digits[32];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

void appendReference(std::string& out, const UsedRange& used) {
  appendColumnName(out, static_cast<uint32_t>(used.firstColumn - 1));
  appendInteger(out, used.firstRow);
  if (used.lastRow == used.firstRow && used.lastColumn == used.firstColumn) return;
  out.push_back(':');
  appendColumnName(out, static_cast<uint32_t>(used.lastColumn - 1));
  appendInteger(out, used.lastRow);
}

}  // namespace

XlsxStreamWriter::XlsxStreamWriter(const std::string& path, std::string_view extension,
                                   const std::string& failurePrefix)
    : zip_(path, failurePrefix),
      failurePrefix_(failurePrefix),
      workbookType_(workbookContentType(extension)) {
  xml_.reserve(kPieceSize + kPieceSize / 2);
}

void XlsxStreamWriter::fail(const std::string& reason) const {
  throw Failure(failurePrefix_ + reason);
}

void XlsxStreamWriter::beginSheet(std::string_view name, std::optional<UsedRange> used) {
  if (const std::string problem = sheets_.beginNamed(name); !problem.empty()) fail(problem);
  // The first sheet is the one shown when the workbook opens.
  beginPart(used, sheets_.names().size() == 1);
}

std::size_t XlsxStreamWriter::beginSheetPart() {
  sheets_.beginUnnamed();
  beginPart(std::nullopt, false);
  return sheets_.count();
}

void XlsxStreamWriter::beginPart(std::optional<UsedRange> used, bool selected) {
  zip_.beginEntry(worksheetPartName(sheets_.count()));
  xml_ = kWorksheetStart;
  if (used) {
    xml_ += "<dimension ref=\"";
    appendReference(xml_, *used);
    xml_ += "\"/>";
  }
  if (selected)
    xml_ += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>";
  xml_ += "<sheetData>";
}

void XlsxStreamWriter::row(int32_t number, std::span<const XlsxCell> cells) {
  sheets_.takeRow(number, cells);
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  const std::string_view rowDigits(digits, static_cast<std::size_t>(end - digits));
  xml_ += "<row r=\"";
  xml_ += rowDigits;
  xml_ += "\">";
  for (const XlsxCell& cell : cells) {
    appendCell(cell, rowDigits);
    // Within the row too: a row of long texts can be megabytes of XML.
    if (xml_.size() >= kPieceSize) flushSheetXml();
  }
  xml_ += "</row>";
}

void XlsxStreamWriter::appendCell(const XlsxCell& cell, std::string_view rowDigits) {
  xml_ += "<c r=\"";
  appendColumnName(xml_, cell.column);
  xml_ += rowDigits;
  xml_ += '"';
  if (cell.style != 0) {
    xml_ += " s=\"";
    appendInteger(xml_, cell.style);
    xml_ += '"';
  }
  switch (cell.kind) {
    case CellKind::Empty:
      xml_ += "/>";
      return;
    case CellKind::Number:
      // Excel has no infinite or undefined numbers; it shows them as #NUM!.
      if (!std::isfinite(cell.number)) {
        xml_ += " t=\"e\"><v>#NUM!</v></c>";
        return;
      }
      xml_ += "><v>";
      appendNumber(xml_, cell.number);
      xml_ += "</v></c>";
      return;
    case CellKind::Boolean:
      xml_ += cell.number != 0 ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
      return;
    case CellKind::Error:
      if (isErrorValue(cell.text)) {
        xml_ += " t=\"e\"><v>";
        xml_ += cell.text;
        xml_ += "</v></c>";
        return;
      }
      appendText(cell);
      return;
    case CellKind::Text:
      appendText(cell);
      return;
  }
}

void XlsxStreamWriter::appendText(const XlsxCell& cell) {
  if (cell.text.size() > kMaxCellCharacters && text::utf16Length(cell.text) > kMaxCellCharacters) {
    fail("cell " + cellName(sheets_.lastRow(), cell.column + 1) + " of sheet '" +
         sheets_.currentName() + "' holds more than the 32,767 characters an .xlsx cell holds");
  }
  xml_ += needsSpacePreserved(cell.text) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                         : " t=\"inlineStr\"><is><t>";
  appendCellText(xml_, cell.text);
  xml_ += "</t></is></c>";
}

void XlsxStreamWriter::flushSheetXml() {
  zip_.write(xml_);
  xml_.clear();
}

void XlsxStreamWriter::endSheet() {
  sheets_.end();
  xml_ += "</sheetData></worksheet>";
  flushSheetXml();
  zip_.endEntry();
}

void XlsxStreamWriter::finish() {
  finish(tabsOfNamedSheets(*this, sheets_.names()));
}

void XlsxStreamWriter::finish(std::vector<SheetTab> tabs) {
  sheets_.checkBetweenSheets();
  completeTabs(*this, tabs, [this](const std::string& problem) { fail(problem); });
  zip_.packEntry("xl/workbook.xml", workbookXml(tabs, date1904_));
  zip_.packEntry("xl/_rels/workbook.xml.rels", workbookRelationshipsXml(sheets_.count()));
  zip_.packEntry("xl/styles.xml", stylesXml(styles_.customFormats(), styles_.styleFormats()));
  zip_.packEntry("_rels/.rels", packageRelationshipsXml());
  zip_.packEntry("[Content_Types].xml", contentTypesXml(workbookType_, sheets_.count()));
  zip_.finish();
}

}  // namespace gt::sheet
