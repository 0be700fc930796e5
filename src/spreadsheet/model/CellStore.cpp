#include "spreadsheet/model/CellStore.h"

#include <algorithm>

namespace gt::sheet {
namespace {

bool columnBefore(const CellRecord& cell, uint16_t column) {
  return cell.column < column;
}

}  // namespace

std::size_t CellStore::rowPosition(int32_t row) const {
  // Passes walk rows in order, so the row after the last one found is the
  // usual answer.
  for (std::size_t guess : {rowHint_, rowHint_ + 1}) {
    if (guess < rows_.size() && rows_[guess].number == row) {
      rowHint_ = guess;
      return guess;
    }
  }
  auto at = std::lower_bound(rows_.begin(), rows_.end(), row,
                             [](const Row& r, int32_t number) { return r.number < number; });
  return static_cast<std::size_t>(at - rows_.begin());
}

const CellStore::Row* CellStore::findRow(int32_t row) const {
  const std::size_t at = rowPosition(row);
  if (at == rows_.size() || rows_[at].number != row) return nullptr;
  rowHint_ = at;
  return &rows_[at];
}

const CellRecord* CellStore::find(int32_t row, int32_t column) const {
  const Row* found = findRow(row);
  if (found == nullptr) return nullptr;
  const auto key = static_cast<uint16_t>(column - 1);
  auto at = std::lower_bound(found->cells.begin(), found->cells.end(), key, columnBefore);
  if (at == found->cells.end() || at->column != key) return nullptr;
  return &*at;
}

void CellStore::streamRows(RowConsumer consumer) {
  consumer_ = std::move(consumer);
}

void CellStore::checkStreamOrder(int32_t row) const {
  if (consumer_ && row <= lastFlushedRow_) throw RowsOutOfOrder();
}

void CellStore::flushRowsBefore(int32_t row) {
  if (!consumer_) return;
  std::size_t done = 0;
  while (done < rows_.size() && rows_[done].number < row) {
    consumer_(rows_[done]);
    lastFlushedRow_ = rows_[done].number;
    ++done;
  }
  if (done == 0) return;
  rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(done));
  rowHint_ = 0;
  // The texts of the rows let go go too, once no row is left to use them.
  if (rows_.empty()) strings_.clear();
}

void CellStore::flushRows() {
  flushRowsBefore(kMaxRows + 1);
}

CellRecord& CellStore::findOrAdd(int32_t row, int32_t column) {
  checkStreamOrder(row);
  flushRowsBefore(row);
  std::size_t at = rowPosition(row);
  if (at == rows_.size() || rows_[at].number != row) {
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), Row{row, {}});
  }
  rowHint_ = at;
  std::vector<CellRecord>& cells = rows_[at].cells;
  const auto key = static_cast<uint16_t>(column - 1);
  auto cell = std::lower_bound(cells.begin(), cells.end(), key, columnBefore);
  if (cell == cells.end() || cell->column != key) {
    CellRecord blank{};
    blank.number = 0;
    blank.column = key;
    blank.formatId = 0;
    blank.kind = CellKind::Empty;
    blank.flags = 0;
    cell = cells.insert(cell, blank);
    noteColumn(column);
  }
  return *cell;
}

void CellStore::remove(int32_t row, int32_t column) {
  const std::size_t at = rowPosition(row);
  if (at == rows_.size() || rows_[at].number != row) return;
  std::vector<CellRecord>& cells = rows_[at].cells;
  const auto key = static_cast<uint16_t>(column - 1);
  auto cell = std::lower_bound(cells.begin(), cells.end(), key, columnBefore);
  if (cell == cells.end() || cell->column != key) return;
  cells.erase(cell);
  if (cells.empty()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
  if (column >= lastColumn_) lastColumnKnown_ = false;
}

void CellStore::appendRow(int32_t row, std::span<const CellRecord> cells) {
  if (cells.empty()) return;
  checkStreamOrder(row);
  rows_.push_back(Row{row, std::vector<CellRecord>(cells.begin(), cells.end())});
  noteColumn(cells.back().column + 1);
  // A row added whole is complete.
  flushRowsBefore(row + 1);
}

void CellStore::noteColumn(int32_t column) {
  if (lastColumnKnown_ && column > lastColumn_) lastColumn_ = column;
}

int32_t CellStore::lastRow() const {
  return rows_.empty() ? 1 : rows_.back().number;
}

int32_t CellStore::lastColumn() const {
  if (!lastColumnKnown_) {
    lastColumn_ = 0;
    for (const Row& row : rows_)
      lastColumn_ = std::max<int32_t>(lastColumn_, row.cells.back().column + 1);
    lastColumnKnown_ = true;
  }
  return lastColumn_ == 0 ? 1 : lastColumn_;
}

}  // namespace gt::sheet
