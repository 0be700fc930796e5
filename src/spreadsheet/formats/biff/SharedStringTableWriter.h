#pragma once

// The shared string table of a BIFF8 workbook: every distinct cell text
// once, in the order first met; text cells name their text by its index.

#include <cstdint>
#include <string_view>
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
  void grow();

  // An open-addressing table of the texts: a million distinct texts cost
  // some 30 MB here, where a node-based map took nearly three times that.
  std::vector<std::string_view> texts_;
  std::vector<uint32_t> hashes_;  // of each text
  std::vector<uint32_t> slots_;   // text index + 1; 0 is free
  uint32_t references_ = 0;
};

}  // namespace gt::sheet
