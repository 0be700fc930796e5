#pragma once

// What a legacy workbook says once for all its sheets: its code page, date
// system, number formats and cell styles, the shared strings, and the sheets
// in tab order with the stream offsets of their records. BIFF2-4 worksheet
// files say it among their cells, BIFF5 and BIFF8 files in a substream of
// its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/formats/biff/BiffLimits.h"
#include "spreadsheet/formats/biff/BiffNumberFormats.h"
#include "spreadsheet/formats/biff/BiffRecords.h"
#include "spreadsheet/formats/biff/BiffSharedStrings.h"
#include "spreadsheet/formats/biff/BiffText.h"
#include "spreadsheet/formats/biff/BiffVersion.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

struct BiffSheetEntry {
  std::string name;
  std::size_t offset = 0;  // of the sheet's BOF in the stream
  bool worksheet = false;  // not a chart, macro sheet or module
};

class BiffGlobals {
 public:
  BiffGlobals(BiffVersion version, const BiffLimits& limits);

  // Takes a record that speaks for the whole workbook; false for any other.
  // Throws naming the file for a password-protected workbook.
  bool take(BiffRecordStream& stream, const BiffRecord& record, WorkbookSink& sink);

  BiffVersion version() const { return version_; }
  const CodePage& codePage() const { return *codePage_; }
  BiffNumberFormats& formats() { return formats_; }
  const BiffSharedStrings& sharedStrings() const { return sharedStrings_; }
  const std::vector<BiffSheetEntry>& sheets() const { return sheets_; }

 private:
  void takeFormat(BiffRecordStream& stream, const BiffRecord& record);
  void takeStyle(const BiffRecord& record);
  void takeSheet(BiffRecordStream& stream, const BiffRecord& record);

  BiffVersion version_;
  const BiffLimits& limits_;
  std::unique_ptr<CodePage> codePage_;
  BiffNumberFormats formats_;
  int implicitFormatIndex_ = 0;  // BIFF2-4 number FORMAT records by their order
  BiffSharedStrings sharedStrings_;
  std::vector<BiffSheetEntry> sheets_;
};

}  // namespace gt::sheet
