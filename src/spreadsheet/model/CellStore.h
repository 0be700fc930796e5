#pragma once

// The cells of one sheet: sparse rows, each a sorted run of 16-byte cell
// records; texts live in the sheet's string arena.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "spreadsheet/model/StringArena.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

inline constexpr int32_t kMaxRows = 1048576;
inline constexpr int32_t kMaxColumns = 16384;

struct CellRecord {
  enum Flags : uint8_t {
    // The file stored the displayed text: the arena holds the 8-byte number
    // followed by that text.
    kStoredDisplayText = 1,
  };

  union {
    double number;  // Number, Boolean
    TextRef text;   // Text, Error, or the stored displayed text
  };
  uint16_t column;  // 0-based
  uint16_t formatId;
  CellKind kind;
  uint8_t flags;
};
static_assert(sizeof(CellRecord) == 16, "a cell record stays small");

// A cell arrived for a row that a streaming store has already handed on.
class RowsOutOfOrder : public std::runtime_error {
 public:
  RowsOutOfOrder() : std::runtime_error("the rows of a sheet come out of order") {}
};

class CellStore {
 public:
  struct Row {
    int32_t number;  // 1-based
    std::vector<CellRecord> cells;
  };

  // The cell at 1-based coordinates, or null.
  const CellRecord* find(int32_t row, int32_t column) const;
  // The cell at 1-based coordinates, made empty (General) when missing.
  CellRecord& findOrAdd(int32_t row, int32_t column);
  void remove(int32_t row, int32_t column);
  // Adds a whole row of cells (sorted by column) after the last row.
  void appendRow(int32_t row, std::span<const CellRecord> cells);

  int32_t lastRow() const;
  int32_t lastColumn() const;
  const std::vector<Row>& rows() const { return rows_; }
  const Row* findRow(int32_t row) const;

  StringArena& strings() { return strings_; }
  const StringArena& strings() const { return strings_; }

  // Streaming: from now on the store holds only the rows not yet complete.
  // A row is complete when it was added whole (appendRow) or when a cell of a
  // later row arrives; it is then handed to consumer (and can be found while
  // it is) and let go. A cell for a row already let go throws RowsOutOfOrder.
  using RowConsumer = std::function<void(const Row&)>;
  void streamRows(RowConsumer consumer);
  // Hands on every row still held.
  void flushRows();

 private:
  void flushRowsBefore(int32_t row);
  void checkStreamOrder(int32_t row) const;
  std::size_t rowPosition(int32_t row) const;
  void noteColumn(int32_t column);

  std::vector<Row> rows_;
  StringArena strings_;
  RowConsumer consumer_;
  int32_t lastFlushedRow_ = 0;
  mutable std::size_t rowHint_ = 0;
  mutable int32_t lastColumn_ = 0;
  mutable bool lastColumnKnown_ = true;
};

}  // namespace gt::sheet
