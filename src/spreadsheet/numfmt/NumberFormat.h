#pragma once

// Displayed text: a cell's stored value formatted by its number format code,
// as a spreadsheet application shows it in a column wide enough for it.

#include <string>
#include <string_view>

namespace gt::sheet {

class NumberFormat {
 public:
  virtual ~NumberFormat() = default;

  // The displayed text of a number. date1904 selects the 1904 date system.
  virtual void formatNumber(double value, bool date1904, std::string& out) const = 0;
  // The displayed text of a text value (through the text section or "@").
  virtual void formatText(std::string_view text, std::string& out) const = 0;
  // A truth value shows as the text TRUE or FALSE would.
  void formatBoolean(bool value, std::string& out) const {
    formatText(value ? "TRUE" : "FALSE", out);
  }
};

// The parsed form of a format code, parsed once and kept for the life of the
// process (thread-safe). A code that cannot be parsed behaves as General.
const NumberFormat& numberFormatFor(std::string_view code);

// Excel's (en-US) code for a built-in number format id 0..49; empty when the
// id has no built-in code.
std::string_view builtinFormatCode(int id);

// Shorthand for one value.
std::string formatNumber(double value, std::string_view code, bool date1904 = false);

}  // namespace gt::sheet
