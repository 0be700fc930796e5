#pragma once

// The shared string table of a BIFF8 workbook (SST and its CONTINUE
// records): each item's characters, its rich-text runs and phonetic data
// skipped. LABELSST cells name items by index.

#include <cstdint>
#include <string_view>
#include <vector>

#include "spreadsheet/formats/biff/BiffRecords.h"
#include "spreadsheet/model/StringArena.h"

namespace gt::sheet {

class BiffSharedStrings {
 public:
  // Reads the table that begins with sst; throws naming the file when its
  // texts pass byteLimit bytes.
  void read(BiffRecordStream& stream, const BiffRecord& sst, int64_t byteLimit);
  std::size_t size() const { return items_.size(); }
  std::string_view at(std::size_t index) const { return strings_.get(items_[index]); }

 private:
  StringArena strings_;
  std::vector<TextRef> items_;
};

}  // namespace gt::sheet
