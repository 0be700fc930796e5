#include "RecordingSink.h"

#include <stdexcept>

namespace gt::test {

const RecordedCell* RecordedSheet::at(int row, int column) const {
  for (const RecordedCell& cell : cells) {
    if (cell.row == row && cell.column == column) return &cell;
  }
  return nullptr;
}

void RecordingSink::beginSheet(std::string_view name, bool isWorksheet) {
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

}  // namespace gt::test
