#include "spreadsheet/formats/xlsb/XlsbStreamWriter.h"

#include <cmath>
#include <stdexcept>

#include "core/Failure.h"
#include "core/text/Utf8.h"
#include "spreadsheet/formats/xlsb/XlsbFields.h"
#include "spreadsheet/formats/xlsb/XlsbPackageParts.h"
#include "spreadsheet/formats/xlsb/XlsbRecordTypes.h"
#include "spreadsheet/formats/xlsb/XlsbRecordWriter.h"
#include "spreadsheet/model/CellReference.h"
#include "spreadsheet/model/CellStore.h"

namespace gt::sheet {
namespace {

using namespace xlsb;

// Sheet records are packed in pieces of about this size.
constexpr std::size_t kPieceSize = std::size_t{1} << 17;
constexpr std::size_t kMaxCellCharacters = 32767;
constexpr std::size_t kCellHeaderSize = 8;
constexpr uint16_t kRowHeight = 300;  // 15 points, in twips: Excel's default row
// A row header says which of the sheet's blocks of 1,024 columns hold its cells.
constexpr int kColumnsPerSpan = 1024;
constexpr uint8_t kNumError = 0x24;

void appendCellHeader(std::string& out, uint16_t type, uint32_t valueSize, const XlsxCell& cell) {
  appendHeader(out, type, static_cast<uint32_t>(kCellHeaderSize) + valueSize);
  appendU32(out, cell.column);
  appendU32(out, cell.style & 0xFFFFFF);
}

}  // namespace

XlsbStreamWriter::XlsbStreamWriter(const std::string& path, const std::string& failurePrefix)
    : zip_(path, failurePrefix), failurePrefix_(failurePrefix) {
  records_.reserve(kPieceSize + kPieceSize / 2);
}

void XlsbStreamWriter::fail(const std::string& reason) const {
  throw Failure(failurePrefix_ + reason);
}

void XlsbStreamWriter::beginSheet(std::string_view name, std::optional<UsedRange> used) {
  if (const std::string problem = sheets_.beginNamed(name); !problem.empty()) fail(problem);
  beginPart(used);
}

std::size_t XlsbStreamWriter::beginSheetPart() {
  sheets_.beginUnnamed();
  beginPart(std::nullopt);
  return sheets_.count();
}

void XlsbStreamWriter::beginPart(std::optional<UsedRange> used) {
  zip_.beginEntry(worksheetPartName(sheets_.count(), "bin"));
  records_.clear();
  appendRecord(records_, kBeginSheet);
  if (used) {
    appendHeader(records_, kWsDim, 16);
    appendU32(records_, static_cast<uint32_t>(used->firstRow - 1));
    appendU32(records_, static_cast<uint32_t>(used->lastRow - 1));
    appendU32(records_, static_cast<uint32_t>(used->firstColumn - 1));
    appendU32(records_, static_cast<uint32_t>(used->lastColumn - 1));
  }
  appendRecord(records_, kBeginSheetData);
}

void XlsbStreamWriter::row(int32_t number, std::span<const XlsxCell> cells) {
  sheets_.takeRow(number, cells);
  appendRowHeader(number, cells);
  for (const XlsxCell& cell : cells) {
    appendCell(cell);
    // Within the row too: a row of long texts can be megabytes of records.
    if (records_.size() >= kPieceSize) flushRecords();
  }
}

void XlsbStreamWriter::appendRowHeader(int32_t number, std::span<const XlsxCell> cells) {
  std::vector<std::pair<uint32_t, uint32_t>>& spans = spans_;
  spans.clear();
  for (const XlsxCell& cell : cells) {
    if (spans.empty() || spans.back().first / kColumnsPerSpan != cell.column / kColumnsPerSpan) {
      spans.emplace_back(cell.column, cell.column);
    } else {
      spans.back().second = cell.column;
    }
  }
  appendHeader(records_, kRowHeader, static_cast<uint32_t>(17 + 8 * spans.size()));
  appendU32(records_, static_cast<uint32_t>(number - 1));
  appendU32(records_, 0);  // the row's own style: none
  appendU16(records_, kRowHeight);
  appendU8(records_, 0);
  appendU8(records_, 0);
  appendU8(records_, 0);
  appendU32(records_, static_cast<uint32_t>(spans.size()));
  for (const auto& [first, last] : spans) {
    appendU32(records_, first);
    appendU32(records_, last);
  }
}

void XlsbStreamWriter::appendCell(const XlsxCell& cell) {
  switch (cell.kind) {
    case CellKind::Empty:
      appendCellHeader(records_, kCellBlank, 0, cell);
      return;
    case CellKind::Number:
      // Excel has no infinite or undefined numbers; it shows them as #NUM!.
      if (!std::isfinite(cell.number)) {
        appendCellHeader(records_, kCellError, 1, cell);
        appendU8(records_, kNumError);
        return;
      }
      appendCellHeader(records_, kCellReal, 8, cell);
      appendXnum(records_, cell.number);
      return;
    case CellKind::Boolean:
      appendCellHeader(records_, kCellBool, 1, cell);
      appendU8(records_, cell.number != 0 ? 1 : 0);
      return;
    case CellKind::Error: {
      uint8_t code = 0;
      if (xlsbErrorCode(cell.text, code)) {
        appendCellHeader(records_, kCellError, 1, cell);
        appendU8(records_, code);
        return;
      }
      appendText(cell);
      return;
    }
    case CellKind::Text:
      appendText(cell);
      return;
  }
}

void XlsbStreamWriter::appendText(const XlsxCell& cell) {
  units_.clear();
  text::utf8ToUtf16(cell.text, units_);
  if (units_.size() > kMaxCellCharacters) {
    fail("cell " + cellName(sheets_.lastRow(), cell.column + 1) + " of sheet '" +
         sheets_.currentName() + "' holds more than the 32,767 characters an .xlsb cell holds");
  }
  appendCellHeader(records_, kCellSt, wideStringSize(units_), cell);
  appendWideString(records_, units_);
}

void XlsbStreamWriter::flushRecords() {
  zip_.write(records_);
  records_.clear();
}

void XlsbStreamWriter::endSheet() {
  sheets_.end();
  appendRecord(records_, kEndSheetData);
  appendRecord(records_, kEndSheet);
  flushRecords();
  zip_.endEntry();
}

void XlsbStreamWriter::finish() {
  finish(tabsOfNamedSheets(*this, sheets_.names()));
}

void XlsbStreamWriter::finish(std::vector<SheetTab> tabs) {
  sheets_.checkBetweenSheets();
  completeTabs(*this, tabs, [this](const std::string& problem) { fail(problem); });
  zip_.packEntry("xl/workbook.bin", xlsbWorkbookPart(tabs, date1904_));
  zip_.packEntry("xl/_rels/workbook.bin.rels", workbookRelationshipsXml(sheets_.count(), "bin"));
  zip_.packEntry("xl/styles.bin", xlsbStylesPart(styles_.customFormats(), styles_.styleFormats()));
  zip_.packEntry("_rels/.rels", packageRelationshipsXml("bin"));
  zip_.packEntry("[Content_Types].xml", xlsbContentTypesXml(sheets_.count()));
  zip_.finish();
}

}  // namespace gt::sheet
