#include "spreadsheet/formats/ooxml/XlsxWriter.h"

#include <algorithm>
#include <exception>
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

// A sheet's cell records as the writer takes them, each number format code
// turned into the writer's style once.
class CellConverter {
 public:
  CellConverter(const FormatTable& formats, SheetRowWriter& writer)
      : formats_(formats), writer_(writer) {}

  void writeRow(const CellStore::Row& row, const StringArena& strings) {
    if (row.cells.empty()) return;
    rowCells_.clear();
    for (const CellRecord& cell : row.cells) rowCells_.push_back(cellOf(cell, strings));
    writer_.row(row.number, rowCells_);
  }

 private:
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

  const FormatTable& formats_;
  SheetRowWriter& writer_;
  std::vector<uint32_t> styles_;
  std::vector<XlsxCell> rowCells_;
};

// Feeds the workbook's worksheets to the writer, row by row.
void feedWorkbook(const Workbook& book, SheetRowWriter& writer) {
  writer.setDate1904(book.date1904());
  CellConverter converter(EngineInternals::formats(book), writer);
  for (const auto& sheet : EngineInternals::sheets(book)) {
    // Chart sheets carry no cells here; they are left out.
    if (!sheet->isWorksheet()) continue;
    const CellStore& cells = EngineInternals::cells(*sheet);
    writer.beginSheet(sheet->name(), usedRangeOf(cells));
    for (const CellStore::Row& row : cells.rows()) converter.writeRow(row, cells.strings());
    writer.endSheet();
  }
}

// A result workbook written while it is filled, into the file given.
class RowWriterResultStream : public ResultStream {
 public:
  explicit RowWriterResultStream(std::unique_ptr<SheetRowWriter> writer)
      : owned_(std::move(writer)), writer_(*owned_) {}

  // A write that fails (a full disk) is kept for finish to throw: the cells
  // go on being let go meanwhile, and the filling is not interrupted at every
  // row of a sheet.
  void sheetBegins(Sheet& sheet) override {
    if (!converter_) {
      converter_.emplace(EngineInternals::formats(EngineInternals::book(sheet)), writer_);
    }
    attempt([&] { parts_.emplace_back(&sheet, writer_.beginSheetPart()); });
    CellStore& cells = EngineInternals::cells(sheet);
    cells.streamRows([this, &cells](const CellStore::Row& row) {
      attempt([&] { converter_->writeRow(row, cells.strings()); });
    });
  }

  void sheetEnds(Sheet& sheet) override {
    CellStore& cells = EngineInternals::cells(sheet);
    cells.flushRows();
    cells.streamRows(nullptr);
    attempt([&] { writer_.endSheet(); });
  }

  std::unique_ptr<PreparedFile> finish(const Workbook& book) override {
    if (failure_) std::rethrow_exception(failure_);
    writer_.setDate1904(book.date1904());
    std::vector<SheetTab> tabs;
    for (const auto& sheet : EngineInternals::sheets(book)) {
      if (!sheet->isWorksheet()) continue;
      std::size_t part = 0;
      for (const auto& [streamed, number] : parts_) {
        if (streamed == sheet.get()) part = number;
      }
      tabs.push_back({sheet->name(), part});
    }
    writer_.finish(std::move(tabs));
    return nullptr;
  }

 private:
  template <class Write>
  void attempt(Write&& write) {
    if (failure_) return;
    try {
      write();
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  std::unique_ptr<SheetRowWriter> owned_;
  SheetRowWriter& writer_;
  std::exception_ptr failure_;
  std::optional<CellConverter> converter_;
  std::vector<std::pair<const Sheet*, std::size_t>> parts_;
};

}  // namespace

void writeRows(const Workbook& book, SheetRowWriter& writer) {
  feedWorkbook(book, writer);
  writer.finish();
}

std::unique_ptr<ResultStream> streamRows(std::unique_ptr<SheetRowWriter> writer) {
  return std::make_unique<RowWriterResultStream>(std::move(writer));
}

void writeXlsx(const Workbook& book, const std::string& path, std::string_view extension,
               const std::string& failurePrefix) {
  XlsxStreamWriter writer(path, extension, failurePrefix);
  writeRows(book, writer);
}

std::unique_ptr<ResultStream> streamXlsx(const std::string& file, std::string_view extension,
                                         const std::string& failurePrefix) {
  return streamRows(std::make_unique<XlsxStreamWriter>(file, extension, failurePrefix));
}

}  // namespace gt::sheet
