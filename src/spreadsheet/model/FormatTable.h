#pragma once

// The number format codes a workbook uses, each with a small id that cells
// carry. Id 0 is General.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {

class FormatTable {
 public:
  FormatTable();

  // The id of a code; the same code always gives the same id.
  uint16_t define(std::string_view code);
  const std::string& code(uint16_t id) const { return codes_[id]; }
  const NumberFormat& format(uint16_t id) const;
  bool isText(uint16_t id) const { return id == textId_; }
  std::size_t size() const { return codes_.size(); }

 private:
  std::vector<std::string> codes_;
  std::unordered_map<std::string, uint16_t> ids_;
  mutable std::vector<const NumberFormat*> parsed_;
  uint16_t textId_ = UINT16_MAX;
};

}  // namespace gt::sheet
