#pragma once

// The fields of a binary workbook record, read front to back with every
// read checked against the record's end: a field that would run past it
// reports the record as damaged, naming the file and the part.

#include <cstdint>
#include <string>
#include <string_view>

#include "spreadsheet/formats/xlsb/XlsbRecords.h"

namespace gt::sheet {

// The head of a cell record: its column (one after the cell before, for the
// short forms that leave it out) and its style, an index into the styles
// part's cell formats.
struct XlsbCellHeader {
  uint32_t column = 0;
  uint32_t style = 0;
};

class XlsbFields {
 public:
  // maxCharacters caps every string read.
  XlsbFields(const XlsbRecord& record, uint32_t maxCharacters)
      : body_(record.body), place_(record.place), maxCharacters_(maxCharacters) {}

  std::size_t left() const { return body_.size() - at_; }
  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  double xnum();
  // An RK number: 30 bits of an integer or of a double's high bits, perhaps
  // hundredths.
  double rk();
  // An XLWideString (a count of UTF-16 units, then the units), as UTF-8.
  void wideString(std::string& out);
  // An XLNullableWideString: the count 0xFFFFFFFF stands for no string.
  void nullableWideString(std::string& out);
  // A RichStr: flags, the text, then runs and phonetic text, which are left.
  void richString(std::string& out);
  XlsbCellHeader cell();
  // The short form's header: style and flags, the column the one after previous.
  XlsbCellHeader shortCell(uint32_t previousColumn);
  void skip(std::size_t count);
  [[noreturn]] void damaged(const std::string& detail) const { place_.damaged(detail); }

 private:
  void need(std::size_t count) const;
  // count UTF-16 units, as UTF-8.
  void characters(uint32_t count, std::string& out);

  std::string_view body_;
  const XlsbPlace& place_;
  uint32_t maxCharacters_;
  std::size_t at_ = 0;
  std::u16string units_;
};

// The text of an error value's code ("#N/A"); empty for an unknown code.
std::string_view xlsbErrorText(uint8_t code);
// The code of an error value's text; false for a text that is none.
bool xlsbErrorCode(std::string_view text, uint8_t& code);

}  // namespace gt::sheet
