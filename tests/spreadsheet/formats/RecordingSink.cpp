/*
 * Records each sheet a reader announces and the cells inside it, and throws std::logic_error when
 * beginSheet, cell and endSheet come out of order. expectCells then looks recorded cells up by
 * their address.
 */
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gt::test {

// Linear scan; if two cells share an address, the first one recorded wins.
const RecordedCell* RecordedSheet::at(int row, int column) const {
  for (const RecordedCell& cell : cells) {
    if (cell.row == row && cell.column == column) return &cell;
  }
  return nullptr;
}

void RecordingSink::beginSheet(std::string_view name, bool isWorksheet) {
  // A new sheet may start only after the last one has ended; the very first call finds the list
  // empty.
  if (!sheets_.empty() && !sheets_.back().ended) throw std::logic_error("sheet not ended");
  sheets_.push_back(RecordedSheet{std::string(name), isWorksheet, false, {}});
}

void RecordingSink::cell(const sheet::ReadCell& cell) {
  if (sheets_.empty() || sheets_.back().ended) throw std::logic_error("cell outside a sheet");
  sheets_.back().cells.push_back(RecordedCell{cell.row, cell.column, cell.kind, cell.number,
                                              std::string(cell.text), std::string(cell.displayText),
                                              cell.hasDisplayText});
}

void RecordingSink::endSheet() {
  if (sheets_.empty() || sheets_.back().ended) throw std::logic_error("end without sheet");
  sheets_.back().ended = true;
}

void expectCells(const RecordedSheet& sheet, const std::vector<ExpectedCell>& expected) {
  for (const ExpectedCell& e : expected) {
    SCOPED_TRACE("cell " + std::to_string(e.row) + "," + std::to_string(e.column));
    const RecordedCell* cell = sheet.at(e.row, e.column);
    // ASSERT returns from expectCells, so once one cell is missing the later expected cells go
    // unchecked.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->kind, e.kind);
    EXPECT_NEAR(cell->number, e.number, 1e-9);
    EXPECT_EQ(cell->text, e.text);
    // Every expected cell must carry display text, even where the expected display text is empty.
    EXPECT_TRUE(cell->hasDisplayText);
    EXPECT_EQ(cell->displayText, e.displayText);
  }
}

}  // namespace gt::test
