#pragma once

// The record stream of a legacy workbook: records of a 2-byte type and a
// 2-byte length, read from the bytes of the workbook stream. Long contents
// go on in CONTINUE records; BiffCursor reads across them.

#include <cstdint>
#include <string>
#include <string_view>

#include "spreadsheet/formats/biff/BiffLimits.h"
#include "spreadsheet/formats/biff/BiffRecordTypes.h"

namespace gt::sheet {

namespace biff {
// Little-endian fields of a record body; callers check the body's size first.
inline uint8_t u8At(std::string_view body, std::size_t at) {
  return static_cast<uint8_t>(body[at]);
}
inline uint16_t u16At(std::string_view body, std::size_t at) {
  return static_cast<uint16_t>(u8At(body, at) | (u8At(body, at + 1) << 8));
}
inline uint32_t u32At(std::string_view body, std::size_t at) {
  return u16At(body, at) | (static_cast<uint32_t>(u16At(body, at + 2)) << 16);
}
double doubleAt(std::string_view body, std::size_t at);
}  // namespace biff

struct BiffRecord {
  uint16_t type = 0;
  std::string_view body;
  std::size_t offset = 0;  // of the record's header in the stream
};

class BiffRecordStream {
 public:
  // fileName is named in failures; the stream bytes must outlive this.
  BiffRecordStream(std::string_view bytes, std::string fileName, int64_t recordLimit);

  // The next record; false at the end of the stream. Throws naming the file
  // when a record runs past the end or the record cap is reached.
  bool next(BiffRecord& record);
  // The type of the record next() would give; false when the stream ends.
  bool peekType(uint16_t& type) const;
  // Goes to a record that begins at offset (a sheet's BOF).
  void seek(std::size_t offset);
  std::size_t size() const { return bytes_.size(); }
  const std::string& fileName() const { return fileName_; }
  [[noreturn]] void damaged(const std::string& detail) const;

 private:
  std::string_view bytes_;
  std::string fileName_;
  std::size_t at_ = 0;
  int64_t recordsLeft_;
};

// Reads one record's body and, where the reader asks for more than is left,
// the CONTINUE records that follow it. Text in a continued string begins each
// CONTINUE with a byte that says whether its characters are one or two bytes.
class BiffCursor {
 public:
  BiffCursor(BiffRecordStream& stream, const BiffRecord& record)
      : stream_(stream), body_(record.body) {}

  std::size_t leftInRecord() const { return body_.size() - at_; }
  // True when this record and the CONTINUE records after it are used up.
  bool atEnd() const;
  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  void skip(std::size_t count);
  // count bytes of this record (byte strings never go on into a CONTINUE).
  std::string_view take(std::size_t count);
  // count characters of a BIFF8 string whose first run has the given width,
  // appended to out as UTF-8.
  void characters(std::size_t count, bool twoByte, std::string& out);

 private:
  // Moves into the next CONTINUE record when this one is used up.
  void ensure(std::size_t wanted);
  void continueRecord();

  BiffRecordStream& stream_;
  std::string_view body_;
  std::size_t at_ = 0;
};

}  // namespace gt::sheet
