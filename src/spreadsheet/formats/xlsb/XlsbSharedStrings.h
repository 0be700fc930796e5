#pragma once

// The shared string table of a binary workbook (xl/sharedStrings.bin): each
// item's text, its rich text runs and phonetic text read past.

#include <string_view>
#include <vector>

#include "spreadsheet/formats/xlsb/XlsbRecords.h"
#include "spreadsheet/model/StringArena.h"

namespace gt::sheet {

class XlsbSharedStrings {
 public:
  void read(XlsbBudget& budget, std::string_view partName);
  std::size_t size() const { return items_.size(); }
  std::string_view at(std::size_t index) const { return strings_.get(items_[index]); }

 private:
  StringArena strings_;
  std::vector<TextRef> items_;
};

}  // namespace gt::sheet
