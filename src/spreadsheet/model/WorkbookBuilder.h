#pragma once

// Fills a workbook from what a file reader streams: the engine's side of
// WorkbookSink.

#include <string>
#include <vector>

#include "spreadsheet/model/CellStore.h"
#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

class WorkbookBuilder : public WorkbookSink {
 public:
  // fileName is named in failures (bad sheet names, cells out of range).
  WorkbookBuilder(Workbook& book, std::string fileName);

  void setDate1904(bool date1904) override;
  void setTextForm(const TextForm& form) override;
  int defineFormat(std::string_view code) override;
  void beginSheet(std::string_view name, bool isWorksheet) override;
  void cell(const ReadCell& cell) override;
  void endSheet() override;
  void warn(std::string_view what) override;

  // Checks the workbook is usable (at least one sheet).
  void finish();

 private:
  CellRecord record(const ReadCell& cell, StringArena& strings) const;
  void flushRow();
  [[noreturn]] void damaged(const std::string& reason) const;
  bool nameTaken(std::string_view name) const;
  std::string defaultSheetName() const;

  Workbook& book_;
  std::string fileName_;
  Sheet* sheet_ = nullptr;
  std::vector<CellRecord> pendingCells_;
  int32_t pendingRow_ = 0;
  int32_t lastFlushedRow_ = 0;
  std::size_t warnings_ = 0;
  int64_t cellsLeftOut_ = 0;  // values of the current sheet, which is no worksheet
};

}  // namespace gt::sheet
