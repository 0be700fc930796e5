#include "spreadsheet/formats/ooxml/XlsxWriter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "spreadsheet/formats/ooxml/XlsxStreamWriter.h"
#include "spreadsheet/model/CellValue.h"
#include "spreadsheet/model/EngineInternals.h"

namespace gt::sheet {
namespace {

std::optional<UsedRange> usedRangeOf(const CellStore& cells) {
  const std::vector<CellStore::Row>& rows = cells.rows();
  int32_t firstColumn = kMaxColumns;
  for (const CellStore::Row& row : rows) {
    if (!row.cells.empty()) firstColumn = std::min<int32_t>(firstColumn, row.cells.front().column);
  }
  if (firstColumn == kMaxColumns) return std::nullopt;
  return UsedRange{rows.front().number, firstColumn + 1, rows.back().number, cells.lastColumn()};
}

// Feeds the workbook's worksheets to the writer, row by row.
class WorkbookFeed {
 public:
  WorkbookFeed(const Workbook& book, XlsxStreamWriter& writer)
      : book_(book), formats_(EngineInternals::formats(book)), writer_(writer) {}

  void feed() {
    writer_.setDate1904(book_.date1904());
    for (const auto& sheet : EngineInternals::sheets(book_)) {
      // Chart sheets carry no cells here; they are left out.
      if (sheet->isWorksheet()) feedSheet(*sheet);
    }
  }

 private:
  void feedSheet(const Sheet& sheet) {
    const CellStore& cells = EngineInternals::cells(sheet);
    writer_.beginSheet(sheet.name(), usedRangeOf(cells));
    for (const CellStore::Row& row : cells.rows()) {
      if (row.cells.empty()) continue;
      rowCells_.clear();
      for (const CellRecord& cell : row.cells) rowCells_.push_back(cellOf(cell, cells.strings()));
      writer_.row(row.number, rowCells_);
    }
    writer_.endSheet();
  }

  XlsxCell cellOf(const CellRecord& cell, const StringArena& strings) {
    XlsxCell out;
    out.column = cell.column;
    out.kind = cell.kind;
    out.style = styleOf(cell.formatId);
    if (cell.kind == CellKind::Number || cell.kind == CellKind::Boolean) {
      out.number = cellNumber(cell, strings);
    } else if (cell.kind == CellKind::Text || cell.kind == CellKind::Error) {
      out.text = strings.get(cell.text);
    }
    return out;
  }

  uint32_t styleOf(uint16_t formatId) {
    if (formatId == 0) return 0;
    if (formatId >= styles_.size()) styles_.resize(formatId + 1u, kUnknown);
    uint32_t& style = styles_[formatId];
    if (style == kUnknown)
      style = writer_.styleFor(formats_.isText(formatId) ? "@" : formats_.code(formatId));
    return style;
  }

  static constexpr uint32_t kUnknown = UINT32_MAX;

  const Workbook& book_;
  const FormatTable& formats_;
  XlsxStreamWriter& writer_;
  std::vector<uint32_t> styles_;
  std::vector<XlsxCell> rowCells_;
};

}  // namespace

void writeXlsx(const Workbook& book, const std::string& path, std::string_view extension,
               const std::string& failurePrefix) {
  XlsxStreamWriter writer(path, extension, failurePrefix);
  WorkbookFeed(book, writer).feed();
  writer.finish();
}

}  // namespace gt::sheet
