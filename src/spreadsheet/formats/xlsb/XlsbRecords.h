#pragma once

// The record stream of a binary workbook part: each record is a type of one
// or two bytes and a size of one to four bytes (seven bits a byte, the high
// bit saying another byte follows), then its body. Records are read straight
// from the unpacking part, a piece at a time: only the record being read is
// held, and the reader resumes at each record's end whatever its handler read.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "spreadsheet/formats/xlsb/XlsbLimits.h"
#include "spreadsheet/io/ZipArchive.h"

namespace gt::sheet {

// Where a record stands, for failures that name the file and the part.
struct XlsbPlace {
  const std::string* fileName = nullptr;
  std::string_view partName;
  uint64_t offset = 0;  // of the record's header within the part

  // "the file is damaged (the record at offset N of the part 'P' <detail>)".
  [[noreturn]] void damaged(const std::string& detail) const;
};

struct XlsbRecord {
  uint16_t type = 0;
  std::string_view body;
  XlsbPlace place;
};

// What a whole workbook's reading shares: its caps and what is left of them.
class XlsbBudget {
 public:
  XlsbBudget(const ZipArchive& archive, const XlsbLimits& limits)
      : archive_(archive), limits_(limits), recordsLeft_(limits.records) {}
  const ZipArchive& archive() const { return archive_; }
  const std::string& fileName() const { return archive_.fileName(); }
  const XlsbLimits& limits() const { return limits_; }
  // Counts one record; throws naming the file once there are too many.
  void countRecord();
  // Counts bytes of text copied into cells.
  void countCellText(std::size_t bytes);
  [[noreturn]] void tooLarge(const std::string& what) const;

 private:
  const ZipArchive& archive_;
  const XlsbLimits& limits_;
  int64_t recordsLeft_;
  int64_t cellTextBytes_ = 0;
};

// Reads the part's records in order, handing each to handle. Throws naming the
// file and the part when a record runs past the part's end or past the cap.
void readXlsbRecords(XlsbBudget& budget, std::string_view partName,
                     const std::function<void(const XlsbRecord&)>& handle);

}  // namespace gt::sheet
