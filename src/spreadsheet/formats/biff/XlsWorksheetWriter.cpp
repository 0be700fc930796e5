#include "spreadsheet/formats/biff/XlsWorksheetWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "spreadsheet/formats/biff/BiffRecordTypes.h"
#include "spreadsheet/model/CellValue.h"

namespace gt::sheet {
namespace {

struct ErrorCode {
  std::string_view text;
  uint8_t code;
};
constexpr ErrorCode kErrorCodes[] = {
    {"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F}, {"#REF!", 0x17},
    {"#NAME?", 0x1D}, {"#NUM!", 0x24},   {"#N/A", 0x2A},
};

std::optional<uint8_t> errorCodeOf(std::string_view text) {
  for (const ErrorCode& error : kErrorCodes) {
    if (error.text == text) return error.code;
  }
  return std::nullopt;
}

// The number an RK value stands for: a 30-bit integer or the top 30 bits
// of a double, either of them divided by 100 when the lowest bit is set.
double rkValue(uint32_t rk) {
  double value = (rk & 0x02) != 0
                     ? static_cast<double>(static_cast<int32_t>(rk) >> 2)
                     : std::bit_cast<double>(static_cast<uint64_t>(rk & 0xFFFFFFFC) << 32);
  return (rk & 0x01) != 0 ? value / 100 : value;
}

// The RK form of value when one gives back exactly the same double: RK
// records take 10 bytes where NUMBER takes 14.
std::optional<uint32_t> rkOf(double value) {
  constexpr double kLimit = 1 << 29;
  std::optional<uint32_t> candidates[3];
  if (std::trunc(value) == value && value >= -kLimit && value < kLimit)
    candidates[0] = (static_cast<uint32_t>(static_cast<int32_t>(value)) << 2) | 0x02;
  candidates[1] = static_cast<uint32_t>(std::bit_cast<uint64_t>(value) >> 32) & 0xFFFFFFFC;
  const double hundredfold = value * 100;
  if (std::trunc(hundredfold) == hundredfold && hundredfold >= -kLimit && hundredfold < kLimit)
    candidates[2] = (static_cast<uint32_t>(static_cast<int32_t>(hundredfold)) << 2) | 0x03;
  for (const auto& rk : candidates) {
    if (rk && std::bit_cast<uint64_t>(rkValue(*rk)) == std::bit_cast<uint64_t>(value)) return rk;
  }
  return std::nullopt;
}

void cellHeader(BiffRecordWriter& out, uint16_t type, int32_t row, const CellRecord& cell,
                const XlsCellFormats& formats) {
  out.begin(type);
  out.u16(static_cast<uint16_t>(row - 1));
  out.u16(cell.column);
  out.u16(formats.xfOf(cell.formatId));
}

void writeNumber(BiffRecordWriter& out, int32_t row, const CellRecord& cell,
                 const XlsCellFormats& formats, double value) {
  if (const std::optional<uint32_t> rk = rkOf(value)) {
    cellHeader(out, biff::kRk, row, cell, formats);
    out.u32(*rk);
  } else {
    cellHeader(out, biff::kNumber, row, cell, formats);
    out.f64(value);
  }
  out.end();
}

void writeBoolErr(BiffRecordWriter& out, int32_t row, const CellRecord& cell,
                  const XlsCellFormats& formats, uint8_t value, bool isError) {
  cellHeader(out, biff::kBoolErr, row, cell, formats);
  out.u8(value);
  out.u8(isError ? 1 : 0);
  out.end();
}

// The cells of the sheet, in rows; each cell's record takes the next
// shared-string index when it needs one.
class CellRecords {
 public:
  CellRecords(BiffRecordWriter& out, const CellStore& cells, const XlsCellFormats& formats,
              std::span<const uint32_t> sharedStrings)
      : out_(out), cells_(cells), formats_(formats), sharedStrings_(sharedStrings) {}

  void write() {
    for (const CellStore::Row& row : cells_.rows()) {
      for (const CellRecord& cell : row.cells) writeCell(row.number, cell);
    }
    if (next_ != sharedStrings_.size())
      throw std::logic_error("shared strings were not taken as they were counted");
  }

 private:
  void writeCell(int32_t row, const CellRecord& cell) {
    const StringArena& strings = cells_.strings();
    switch (cell.kind) {
      case CellKind::Empty:
        cellHeader(out_, biff::kBlank, row, cell, formats_);
        out_.end();
        return;
      case CellKind::Number:
        writeNumber(out_, row, cell, formats_, cellNumber(cell, strings));
        return;
      case CellKind::Boolean:
        writeBoolErr(out_, row, cell, formats_, cellNumber(cell, strings) != 0 ? 1 : 0, false);
        return;
      case CellKind::Text:
        writeSharedString(row, cell);
        return;
      case CellKind::Error:
        if (const std::optional<uint8_t> code = errorCodeOf(strings.get(cell.text))) {
          writeBoolErr(out_, row, cell, formats_, *code, true);
        } else {
          writeSharedString(row, cell);
        }
        return;
    }
  }

  void writeSharedString(int32_t row, const CellRecord& cell) {
    if (next_ == sharedStrings_.size())
      throw std::logic_error("a shared string was not counted before writing");
    cellHeader(out_, biff::kLabelSst, row, cell, formats_);
    out_.u32(sharedStrings_[next_++]);
    out_.end();
  }

  BiffRecordWriter& out_;
  const CellStore& cells_;
  const XlsCellFormats& formats_;
  std::span<const uint32_t> sharedStrings_;
  std::size_t next_ = 0;
};

void writeDimensions(BiffRecordWriter& out, const CellStore& cells) {
  uint32_t firstRow = 0;
  uint32_t rowsEnd = 0;
  uint16_t firstColumn = 0;
  uint16_t columnsEnd = 0;
  if (!cells.rows().empty()) {
    firstRow = static_cast<uint32_t>(cells.rows().front().number - 1);
    rowsEnd = static_cast<uint32_t>(cells.rows().back().number);
    firstColumn = UINT16_MAX;
    for (const CellStore::Row& row : cells.rows()) {
      firstColumn = std::min(firstColumn, row.cells.front().column);
      columnsEnd =
          std::max<uint16_t>(columnsEnd, static_cast<uint16_t>(row.cells.back().column + 1));
    }
  }
  out.begin(biff::kDimensions);
  out.u32(firstRow);
  out.u32(rowsEnd);
  out.u16(firstColumn);
  out.u16(columnsEnd);
  out.u16(0);
  out.end();
}

void writeWindow(BiffRecordWriter& out, bool selected) {
  // Grid lines, headers, zeros, outline symbols; the selected sheet is the
  // one on top.
  constexpr uint16_t kShown = 0x00B6;
  constexpr uint16_t kSelectedAndOnTop = 0x0600;
  out.begin(biff::kWindow2);
  out.u16(selected ? kShown | kSelectedAndOnTop : kShown);
  out.u16(0);   // first row shown
  out.u16(0);   // first column shown
  out.u16(64);  // grid lines in the window text colour
  out.u16(0);
  out.u16(0);  // page break preview zoom: default
  out.u16(0);  // normal zoom: default
  out.u32(0);
  out.end();
}

}  // namespace

void writeBof(BiffRecordWriter& out, uint16_t partType) {
  out.begin(biff::kBof);
  out.u16(0x0600);  // BIFF8
  out.u16(partType);
  out.u16(0x0DBB);  // build and year of Excel 97, as readers expect
  out.u16(0x07CC);
  out.u32(0);  // file history
  out.u32(6);  // lowest BIFF version that reads every record
  out.end();
}

void writeEof(BiffRecordWriter& out) {
  out.empty(biff::kEof);
}

bool isSharedStringCell(const CellRecord& cell, const StringArena& strings) {
  if (cell.kind == CellKind::Text) return true;
  return cell.kind == CellKind::Error && !errorCodeOf(strings.get(cell.text));
}

void writeWorksheet(BiffRecordWriter& out, const CellStore& cells, const XlsCellFormats& formats,
                    std::span<const uint32_t> sharedStrings, bool selected) {
  writeBof(out, biff::kWorksheet);
  out.begin(biff::kWsBool);
  out.u16(0x04C1);  // automatic page breaks, outline summaries below and right
  out.end();
  writeDimensions(out, cells);
  CellRecords(out, cells, formats, sharedStrings).write();
  writeWindow(out, selected);
  writeEof(out);
}

}  // namespace gt::sheet
