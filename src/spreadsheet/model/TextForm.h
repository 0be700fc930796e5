#pragma once

// How a text workbook (CSV) is laid out in its file, so that a result can be
// written the way its input was.

#include <string>

namespace gt::sheet {

struct TextForm {
  bool byteOrderMark = false;
  char separator = ',';
  std::string lineEnding = "\r\n";
  bool operator==(const TextForm&) const = default;
};

}  // namespace gt::sheet
