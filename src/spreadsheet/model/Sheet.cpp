#include "spreadsheet/model/Workbook.h"

#include <cstring>

#include "core/Failure.h"
#include "core/text/Utf8.h"
#include "spreadsheet/model/CellReference.h"
#include "spreadsheet/model/CellStore.h"
#include "spreadsheet/model/CellValue.h"
#include "spreadsheet/model/FormatTable.h"
#include "spreadsheet/model/SheetNames.h"

namespace gt::sheet {
namespace {

void checkCell(const std::string& sheetName, int32_t row, int32_t column) {
  if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns) {
    throw Failure("Cell (row " + std::to_string(row) + ", column " + std::to_string(column) +
                  ") is outside sheet '" + sheetName + "' (the last cell is XFD1048576)");
  }
}

}  // namespace

Sheet::Sheet(Workbook& book, std::string name, bool isWorksheet)
    : book_(&book),
      name_(std::move(name)),
      isWorksheet_(isWorksheet),
      cells_(std::make_unique<CellStore>()) {}

Sheet::~Sheet() = default;

const std::string& Sheet::name() const {
  return name_;
}

void Sheet::setName(std::string_view name) {
  auto refuse = [&](const std::string& reason) {
    throw Failure("Cannot rename sheet '" + name_ + "' to '" + std::string(name) + "': " + reason);
  };
  if (std::string problem = sheetNameProblem(name); !problem.empty()) refuse(problem);
  for (const auto& other : book_->sheets_) {
    if (other.get() != this && sameSheetName(other->name_, name))
      refuse("the workbook already has a sheet of that name");
  }
  name_ = name;
}

bool Sheet::isWorksheet() const {
  return isWorksheet_;
}

int32_t Sheet::lastRow() const {
  return cells_->lastRow();
}

int32_t Sheet::lastColumn() const {
  return cells_->lastColumn();
}

void Sheet::text(int32_t row, int32_t column, std::string& out) const {
  checkCell(name_, row, column);
  const CellRecord* cell = cells_->find(row, column);
  if (cell == nullptr) {
    out.clear();
    return;
  }
  displayedText(*cell, cells_->strings(), *book_->formats_, book_->date1904_, out);
}

std::string Sheet::text(int32_t row, int32_t column) const {
  std::string out;
  text(row, column, out);
  return out;
}

void Sheet::usedColumns(int32_t row, std::vector<int32_t>& out) const {
  out.clear();
  const CellStore::Row* found = cells_->findRow(row);
  if (found == nullptr) return;
  out.reserve(found->cells.size());
  for (const CellRecord& cell : found->cells) out.push_back(cell.column + 1);
}

// A cell holds at most 32,767 characters (UTF-16 units), as in every
// spreadsheet application; a longer text is refused here, for this one cell,
// rather than failing the whole workbook when it is saved.
void Sheet::checkTextLength(std::string_view text, int32_t row, int32_t column) const {
  constexpr std::size_t kMaxCellCharacters = 32767;
  if (text.size() <= kMaxCellCharacters) return;
  const std::size_t units = text::utf16Length(text);
  if (units <= kMaxCellCharacters) return;
  throw Failure("Cell " + cellName(row, column) + " of sheet '" + name_ +
                "' cannot hold a text of " + std::to_string(units) +
                " characters: the limit of 32,767 characters");
}

void Sheet::setValue(int32_t row, int32_t column, std::string_view text) {
  checkCell(name_, row, column);
  if (!isWorksheet_) throw Failure("Sheet '" + name_ + "' is not a worksheet and has no cells");
  const FormatTable& formats = *book_->formats_;
  if (text.empty()) {
    // Emptying keeps a cell that carries a number format, as the application
    // keeps the format of a cleared cell.
    const CellRecord* cell = cells_->find(row, column);
    if (cell == nullptr) return;
    if (cell->formatId == 0) {
      cells_->remove(row, column);
      return;
    }
    CellRecord& kept = cells_->findOrAdd(row, column);
    kept.kind = CellKind::Empty;
    kept.flags = 0;
    kept.number = 0;
    return;
  }
  checkTextLength(text, row, column);
  CellRecord& cell = cells_->findOrAdd(row, column);
  double number = 0;
  cell.flags = 0;
  const bool general = cell.formatId == 0;
  if ((general && generalShowsWholeNumber(text, number)) ||
      (!formats.isText(cell.formatId) &&
       numberShownAs(text, formats.format(cell.formatId), book_->date1904_, number))) {
    cell.kind = CellKind::Number;
    cell.number = number;
    return;
  }
  cell.kind = CellKind::Text;
  cell.text = cells_->strings().add(text);
}

void Sheet::setNumberFormat(int32_t row, int32_t column, std::string_view code) {
  checkCell(name_, row, column);
  if (!isWorksheet_) throw Failure("Sheet '" + name_ + "' is not a worksheet and has no cells");
  const uint16_t id = book_->formats_->define(code);
  if (id == 0 && cells_->find(row, column) == nullptr) return;
  CellRecord& cell = cells_->findOrAdd(row, column);
  cell.formatId = id;
  if (cell.flags & CellRecord::kStoredDisplayText) {
    // The text the file stored belongs to the old format; the value is
    // shown through the new one from now on.
    cell.flags = 0;
    if (cell.kind == CellKind::Number || cell.kind == CellKind::Boolean) {
      const std::string_view stored = cells_->strings().get(cell.text);
      double number = 0;
      std::memcpy(&number, stored.data(), sizeof number);
      cell.number = number;
    }
  }
}

}  // namespace gt::sheet
