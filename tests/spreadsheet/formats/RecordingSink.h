#pragma once

// A sink that records what a reader emits, sheet by sheet and cell by cell,
// and fails on calls out of order; and the check of recorded cells.

#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/model/WorkbookSink.h"

namespace gt::test {

struct RecordedCell {
  int row = 0;
  int column = 0;
  sheet::CellKind kind = sheet::CellKind::Empty;
  double number = 0;
  std::string text;
  std::string displayText;
  bool hasDisplayText = false;
};

struct RecordedSheet {
  std::string name;
  bool isWorksheet = false;
  bool ended = false;
  std::vector<RecordedCell> cells;

  // The cell at that address, or nullptr.
  const RecordedCell* at(int row, int column) const;
};

class RecordingSink : public sheet::WorkbookSink {
 public:
  void setDate1904(bool date1904) override { date1904_ = date1904; }
  int defineFormat(std::string_view) override { return 0; }
  void beginSheet(std::string_view name, bool isWorksheet) override;
  void cell(const sheet::ReadCell& cell) override;
  void endSheet() override;

  const std::vector<RecordedSheet>& sheets() const { return sheets_; }
  bool date1904() const { return date1904_; }

 private:
  std::vector<RecordedSheet> sheets_;
  bool date1904_ = true;
};

struct ExpectedCell {
  int row;
  int column;
  sheet::CellKind kind;
  double number;
  std::string text;
  std::string displayText;
};

// Each expected cell was recorded with its kind, value and displayed text.
void expectCells(const RecordedSheet& sheet, const std::vector<ExpectedCell>& expected);

}  // namespace gt::test
