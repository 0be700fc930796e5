#pragma once

// The cell formats of a BIFF8 workbook: the font, the number formats the
// cells use and one XF record for each, which cells name by index. The
// first sixteen XF records are the style and default records every
// workbook begins with; XF 15 is a cell in the General format.

#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/formats/biff/BiffRecordWriter.h"
#include "spreadsheet/model/FormatTable.h"

namespace gt::sheet {

class XlsCellFormats {
 public:
  explicit XlsCellFormats(const FormatTable& formats);

  // The XF index of cells with the number format id, added on first use.
  // Throws gt::Failure (description after failurePrefix) when the format
  // cannot be written into an .xls file.
  uint16_t add(uint16_t formatId, const std::string& failurePrefix);
  // The XF index of a format id that add has seen.
  uint16_t xfOf(uint16_t formatId) const { return xfByFormatId_[formatId]; }

  // FONT, FORMAT, XF and STYLE records, in that order.
  void write(BiffRecordWriter& out) const;

 private:
  uint16_t numberFormatIndex(std::size_t position) const;

  const FormatTable& formats_;
  std::vector<uint16_t> xfByFormatId_;   // 0 while unused
  std::vector<uint16_t> usedFormatIds_;  // of XF 16 onwards
};

}  // namespace gt::sheet
