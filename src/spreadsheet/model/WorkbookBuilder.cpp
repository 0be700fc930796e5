#include "spreadsheet/model/WorkbookBuilder.h"

#include <cstring>

#include "core/Failure.h"
#include "core/text/Utf8.h"
#include "spreadsheet/model/CellReference.h"
#include "spreadsheet/model/EngineInternals.h"
#include "spreadsheet/model/SheetNames.h"

namespace gt::sheet {
namespace {

// Spreadsheet applications keep number format codes of at most 255
// characters. A longer code marks a damaged file, and would let one small
// file blow up the displayed text of every cell that uses it.
constexpr std::size_t kMaxFormatCodeLength = 255;

// A damaged file could give a warning for each of millions of cells; the
// readers sum up repeated damage, and past this many the rest are counted.
constexpr std::size_t kMaxWarnings = 50;

}  // namespace

WorkbookBuilder::WorkbookBuilder(Workbook& book, std::string fileName)
    : book_(book), fileName_(std::move(fileName)) {}

void WorkbookBuilder::damaged(const std::string& reason) const {
  throw Failure("Cannot open '" + fileName_ + "': the file is damaged (" + reason + ")");
}

void WorkbookBuilder::setDate1904(bool date1904) {
  EngineInternals::setDate1904(book_, date1904);
}

void WorkbookBuilder::setTextForm(const TextForm& form) {
  book_.setTextForm(form);
}

int WorkbookBuilder::defineFormat(std::string_view code) {
  const std::size_t length = text::characterCount(code);
  if (length > kMaxFormatCodeLength) {
    damaged("a number format code is " + std::to_string(length) +
            " characters long; a code holds at most " + std::to_string(kMaxFormatCodeLength));
  }
  return EngineInternals::formats(book_).define(code);
}

bool WorkbookBuilder::nameTaken(std::string_view name) const {
  for (int i = 1; i <= book_.sheetCount(); ++i) {
    if (sameSheetName(book_.sheet(i).name(), name)) return true;
  }
  return false;
}

// A tab without a name gets the one Excel gives it: "Sheet" and its position,
// or the next number still free.
std::string WorkbookBuilder::defaultSheetName() const {
  for (int number = book_.sheetCount() + 1;; ++number) {
    std::string name = "Sheet" + std::to_string(number);
    if (!nameTaken(name)) return name;
  }
}

void WorkbookBuilder::beginSheet(std::string_view name, bool isWorksheet) {
  if (sheet_ != nullptr) endSheet();
  if (name.empty()) {
    const std::string named = defaultSheetName();
    warn("sheet " + std::to_string(book_.sheetCount() + 1) + " has no name; it was named '" +
         named + "'");
    beginSheet(named, isWorksheet);
    return;
  }
  std::string usable(name);
  if (!sheetNameProblem(usable).empty()) usable = makeSheetName(name, "");
  if (nameTaken(usable)) usable.clear();
  if (usable.empty()) damaged("the sheet name '" + std::string(name) + "' is not usable");
  sheet_ = &EngineInternals::appendSheet(book_, usable, isWorksheet);
  pendingCells_.clear();
  pendingRow_ = 0;
  lastFlushedRow_ = 0;
}

CellRecord WorkbookBuilder::record(const ReadCell& cell, StringArena& strings) const {
  CellRecord made{};
  made.number = 0;
  made.column = static_cast<uint16_t>(cell.column - 1);
  made.formatId = static_cast<uint16_t>(cell.formatId);
  made.kind = cell.kind;
  made.flags = 0;
  if (cell.hasDisplayText && cell.kind != CellKind::Empty) {
    made.flags = CellRecord::kStoredDisplayText;
    if (cell.kind == CellKind::Number || cell.kind == CellKind::Boolean) {
      char prefix[sizeof(double)];
      std::memcpy(prefix, &cell.number, sizeof prefix);
      made.text = strings.add(std::string_view(prefix, sizeof prefix), cell.displayText);
    } else {
      made.text = strings.add(cell.displayText);
    }
    return made;
  }
  switch (cell.kind) {
    case CellKind::Number:
    case CellKind::Boolean:
      made.number = cell.number;
      break;
    case CellKind::Text:
    case CellKind::Error:
      made.text = strings.add(cell.text);
      break;
    case CellKind::Empty:
      break;
  }
  return made;
}

void WorkbookBuilder::cell(const ReadCell& cell) {
  if (sheet_ == nullptr) damaged("a cell stands outside any sheet");
  if (cell.row < 1 || cell.row > kMaxRows || cell.column < 1 || cell.column > kMaxColumns) {
    damaged("cell reference " + cellName(cell.row, cell.column) + " in sheet '" + sheet_->name() +
            "' is outside the sheet, whose last cell is XFD1048576");
  }
  if (cell.formatId < 0 ||
      static_cast<std::size_t>(cell.formatId) >= EngineInternals::formats(book_).size()) {
    damaged("a cell in sheet '" + sheet_->name() + "' names an unknown number format");
  }
  if (!sheet_->isWorksheet()) {
    // Only worksheets hold cells; values found in another kind of sheet are
    // said to be left out, never lost unseen.
    if (cell.kind != CellKind::Empty) ++cellsLeftOut_;
    return;
  }
  CellStore& store = EngineInternals::cells(*sheet_);
  const bool extendsPending =
      cell.row == pendingRow_ &&
      (pendingCells_.empty() || pendingCells_.back().column + 1 < cell.column);
  if (extendsPending) {
    pendingCells_.push_back(record(cell, store.strings()));
    return;
  }
  if (cell.row > pendingRow_ && cell.row > lastFlushedRow_) {
    flushRow();
    pendingRow_ = cell.row;
    pendingCells_.push_back(record(cell, store.strings()));
    return;
  }
  // Out of order: place it directly; later cells of this row follow it.
  flushRow();
  pendingRow_ = 0;
  store.findOrAdd(cell.row, cell.column) = record(cell, store.strings());
}

void WorkbookBuilder::flushRow() {
  if (sheet_ == nullptr || pendingCells_.empty()) return;
  EngineInternals::cells(*sheet_).appendRow(pendingRow_, pendingCells_);
  lastFlushedRow_ = pendingRow_;
  pendingCells_.clear();
}

void WorkbookBuilder::endSheet() {
  if (sheet_ != nullptr && cellsLeftOut_ > 0) {
    warn("sheet '" + sheet_->name() + "' is not a worksheet, so the " +
         std::to_string(cellsLeftOut_) + " values found in it were left out");
  }
  cellsLeftOut_ = 0;
  flushRow();
  pendingRow_ = 0;
  sheet_ = nullptr;
}

void WorkbookBuilder::warn(std::string_view what) {
  ++warnings_;
  if (warnings_ > kMaxWarnings) return;
  EngineInternals::addWarning(
      book_, "'" + fileName_ + "' is damaged and was opened in part: " + std::string(what) + ".");
}

void WorkbookBuilder::finish() {
  if (warnings_ > kMaxWarnings) {
    EngineInternals::addWarning(book_, "'" + fileName_ +
                                           "': " + std::to_string(warnings_ - kMaxWarnings) +
                                           " more parts were left out or changed.");
  }
  if (sheet_ != nullptr) endSheet();
  if (book_.sheetCount() == 0) damaged("it holds no sheets");
}

}  // namespace gt::sheet
