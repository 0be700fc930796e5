#pragma once

// The number format of each cell style (XF) of a legacy workbook: the code of
// its FORMAT record, or the built-in code of its format index, as OOXML
// numbers them.

#include <string>
#include <unordered_map>
#include <vector>

#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

class BiffNumberFormats {
 public:
  void addFormat(int formatIndex, std::string code);
  // The next XF record's format index; XFs are numbered in their order.
  void addStyle(int formatIndex);

  // The sink's format id for a cell's XF index; General for an unknown one.
  int formatIdOfStyle(std::size_t styleIndex, WorkbookSink& sink);
  // The sink's format id for a format index (BIFF2 cells name it directly).
  int formatIdOfFormat(int formatIndex, WorkbookSink& sink);

 private:
  std::unordered_map<int, std::string> codes_;
  std::unordered_map<int, int> sinkIdsByFormat_;
  std::vector<int> styleFormats_;
  std::vector<int> sinkIdsByStyle_;  // -1 until first asked
};

}  // namespace gt::sheet
