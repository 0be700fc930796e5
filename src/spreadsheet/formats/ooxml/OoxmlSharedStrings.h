#pragma once

// The shared string table of an OOXML workbook: each item's text with its
// rich text runs joined and phonetic runs left out.

#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/io/ZipArchive.h"
#include "spreadsheet/model/StringArena.h"

namespace gt::sheet {

class SharedStrings {
 public:
  void read(const ZipArchive& archive, std::string_view partName);
  std::size_t size() const { return items_.size(); }
  std::string_view at(std::size_t index) const { return strings_.get(items_[index]); }

 private:
  StringArena strings_;
  std::vector<TextRef> items_;
};

// Undoes the _xHHHH_ escapes OOXML uses for characters XML cannot carry.
void decodeOoxmlEscapes(std::string& text);

}  // namespace gt::sheet
