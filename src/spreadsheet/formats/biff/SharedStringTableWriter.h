#pragma once

// The shared string table of a BIFF8 workbook: every distinct cell text
// once, in the order first met; text cells name their text by its index.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spreadsheet/formats/biff/BiffRecordWriter.h"

namespace gt::sheet {

class SharedStringTableWriter {
 public:
  // The index of text, added when new; counts one more cell that uses it.
  // The text must stay in place until the table is written.
  uint32_t add(std::string_view text);

  // SST, split into CONTINUE records where it outgrows one record, and the
  // EXTSST record that points into it.
  void write(BiffRecordWriter& out) const;

 private:
  std::unordered_map<std::string_view, uint32_t> indexes_;
  std::vector<std::string_view> texts_;
  uint32_t references_ = 0;
};

}  // namespace gt::sheet
