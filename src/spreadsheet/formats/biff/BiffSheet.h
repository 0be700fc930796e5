#pragma once

// The records of one sheet, from the record after its BOF to its EOF, turned
// into cells for the sink: numbers (NUMBER, RK, MULRK, BIFF2's INTEGER),
// texts (LABELSST, LABEL, RSTRING), booleans and errors (BOOLERR), styled
// blanks (BLANK, MULBLANK) and the results formulas saved (FORMULA, with the
// STRING record that follows a text result). Embedded charts' records are
// passed over.

#include <cstdint>
#include <string>

#include "spreadsheet/formats/biff/BiffGlobals.h"
#include "spreadsheet/formats/biff/BiffLimits.h"
#include "spreadsheet/formats/biff/BiffRecords.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

// The cells and texts handed over so far, against their caps.
class BiffBudget {
 public:
  BiffBudget(const BiffLimits& limits, std::string fileName);
  void spend(std::size_t textBytes);

 private:
  const BiffLimits& limits_;
  std::string fileName_;
  int64_t cells_ = 0;
  int64_t textBytes_ = 0;
};

struct BiffSheetStart {
  std::string name;
  // The directory's word; a dialog sheet says it is one in its own records.
  bool worksheet = true;
  // A file of one worksheet keeps the workbook's records (code page,
  // formats, styles, date system) among its cells.
  bool globalsInline = false;
};

// Reads the sheet whose BOF the stream has just given, and begins and ends
// it in the sink.
void readBiffSheet(BiffRecordStream& stream, const BiffSheetStart& start, BiffGlobals& globals,
                   BiffBudget& budget, WorkbookSink& sink);

}  // namespace gt::sheet
