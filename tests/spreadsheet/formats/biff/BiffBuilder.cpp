/*
 * Builds BIFF byte streams for reader tests as plain std::string values: little-endian integers
 * and doubles, and records made of a two-byte type, a two-byte body length and the body. From
 * these it builds stream markers, strings, and cell and formula records. sst spreads a shared
 * string table over records of at most maxBody body bytes. workbook8 and workbook5 join a globals
 * part, one sheet entry per sheet and the sheet bodies, and compute each sheet's offset from the
 * sizes of everything before it.
 */
#include "BiffBuilder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace gt::test::biff {

// Only the low byte is kept. u16 and u32 build on it low byte first, so u16(0x1234) gives 0x34,
// 0x12, and bits past 16 are dropped.
std::string u8(unsigned value) {
  return std::string(1, static_cast<char>(value & 0xFF));
}
std::string u16(unsigned value) {
  return u8(value) + u8(value >> 8);
}
std::string u32(uint32_t value) {
  return u16(value & 0xFFFF) + u16(value >> 16);
}
std::string f64(double value) {
  // Copies the double's bytes in host order, which matches the little-endian integers only on a
  // little-endian machine.
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

std::string record(uint16_t type, const std::string& body) {
  // The length field is the body size cut to 16 bits; an empty body, as in eof, gives a 4-byte
  // record.
  return u16(type) + u16(static_cast<unsigned>(body.size())) + body;
}

std::string bof8(uint16_t substream) {
  return record(0x0809, u16(0x0600) + u16(substream) + u16(0x0DBB) + u16(0x07CC) + u32(0x000100C1) +
                            u32(0x00000406));
}
std::string bof5(uint16_t substream) {
  return record(0x0809, u16(0x0500) + u16(substream) + u16(0x096C) + u16(0x07C9));
}
std::string bofOld(int version, uint16_t substream) {
  // Version 2 takes type 0x0009 and a 4-byte body, version 3 takes 0x0209, and any other value
  // takes 0x0409; both of the latter get a 6-byte body.
  const uint16_t type = version == 2 ? 0x0009 : version == 3 ? 0x0209 : 0x0409;
  return record(type, u16(0) + u16(substream) + (version == 2 ? "" : u16(0)));
}
std::string eof() {
  return record(0x000A, "");
}

namespace {

bool fitsOneByte(const std::u16string& text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

std::string characters(const std::u16string& text, bool twoByte) {
  std::string bytes;
  // In two-byte mode each UTF-16 code unit is written low byte first; in one-byte mode only its
  // low byte is kept.
  for (char16_t c : text) bytes += twoByte ? u16(c) : u8(c);
  return bytes;
}

}  // namespace

std::string unicodeString(const std::u16string& text, int countBytes) {
  const bool twoByte = !fitsOneByte(text);
  // The count is in UTF-16 code units, so a character beyond U+FFFF counts twice and forces
  // two-byte mode. countBytes 1 gives a one-byte count, and any other value gives two bytes.
  const std::string count = countBytes == 1 ? u8(static_cast<unsigned>(text.size()))
                                            : u16(static_cast<unsigned>(text.size()));
  return count + u8(twoByte ? 1 : 0) + characters(text, twoByte);
}

std::string byteString(const std::string& bytes, int countBytes) {
  const auto size = static_cast<unsigned>(bytes.size());
  return (countBytes == 1 ? u8(size) : u16(size)) + bytes;
}

std::string codePage(unsigned number) {
  return record(0x0042, u16(number));
}
std::string dateMode(bool date1904) {
  return record(0x0022, u16(date1904 ? 1 : 0));
}
std::string format8(unsigned index, const std::u16string& code) {
  return record(0x041E, u16(index) + unicodeString(code));
}
std::string format5(unsigned index, const std::string& code) {
  return record(0x041E, u16(index) + byteString(code, 1));
}
std::string xf8(unsigned formatIndex) {
  // The body is 20 bytes: three 16-bit fields, the middle one formatIndex, then 14 zero bytes.
  return record(0x00E0, u16(0) + u16(formatIndex) + u16(0x0001) + std::string(14, '\0'));
}
std::string filePass() {
  return record(0x002F, u16(0) + u16(0x1234) + u16(0x5678));
}

namespace {

// Lays out the SST: fixed fields never split, characters split with a
// width byte at the head of each CONTINUE, other bytes split anywhere.
class SstLayout {
 public:
  explicit SstLayout(std::size_t maxBody) : maxBody_(maxBody) {}

  void whole(const std::string& bytes) {
    if (current_.size() + bytes.size() > maxBody_) flush();
    current_ += bytes;
  }
  void loose(const std::string& bytes) {
    for (char c : bytes) {
      if (current_.size() == maxBody_) flush();
      current_ += c;
    }
  }
  // The item's header with the first run's width, then its characters.
  void item(const SstItem& item) {
    std::string header = u16(static_cast<unsigned>(item.text.size()));
    // The fixed fields after the count are one flags byte, two more for a run count and four more
    // for a phonetic size; all of them must share a record with the count.
    const std::size_t extra = 1 + (item.richRuns > 0 ? 2 : 0) + (item.phonetic.empty() ? 0 : 4);
    if (current_.size() + header.size() + extra > maxBody_) flush();
    std::size_t at = 0;
    // The width of the first run is chosen from just the characters that can still fit in this
    // record.
    bool twoByte = !fitsOneByte(item.text.substr(0, room() - header.size() - extra));
    const uint8_t flags =
        (twoByte ? 0x01 : 0) | (item.phonetic.empty() ? 0 : 0x04) | (item.richRuns > 0 ? 0x08 : 0);
    header += u8(flags);
    if (item.richRuns > 0) header += u16(static_cast<unsigned>(item.richRuns));
    if (!item.phonetic.empty()) header += u32(static_cast<uint32_t>(item.phonetic.size()));
    current_ += header;
    while (at < item.text.size()) {
      // With under two bytes left, a width byte and a character cannot both fit, so a new record
      // starts with its own width byte.
      if (room() < 2) {
        flush();
        twoByte = !fitsOneByte(item.text.substr(at, room() - 1));
        current_ += u8(twoByte ? 1 : 0);
      }
      // Example with maxBody 10 and 12 one-byte characters on an empty record: the header takes 3
      // bytes and 7 characters fit. Room is then 0, so a new record gets the width byte and the
      // last 5.
      const std::size_t count = std::min(item.text.size() - at, room() / (twoByte ? 2 : 1));
      current_ += characters(item.text.substr(at, count), twoByte);
      at += count;
    }
    // Each run is written as its index followed by a zero, four bytes in all.
    for (int run = 0; run < item.richRuns; ++run) loose(u16(static_cast<unsigned>(run)) + u16(0));
    loose(item.phonetic);
  }
  std::string finish() {
    flush();
    return records_;
  }

 private:
  std::size_t room() const { return maxBody_ - current_.size(); }
  void flush() {
    // The first record written takes type 0x00FC, and every later one takes 0x003C.
    records_ += record(records_.empty() ? 0x00FC : 0x003C, current_);
    current_.clear();
  }

  std::size_t maxBody_;
  std::string current_;
  std::string records_;
};

std::string cellHead(unsigned row, unsigned column, unsigned xf) {
  return u16(row) + u16(column) + u16(xf);
}

}  // namespace

std::string sst(const std::vector<SstItem>& items, std::size_t maxBody) {
  SstLayout layout(maxBody);
  // The item count is written twice, in two 32-bit fields, and whole keeps both in the first
  // record.
  layout.whole(u32(static_cast<uint32_t>(items.size())) + u32(static_cast<uint32_t>(items.size())));
  for (const SstItem& item : items) layout.item(item);
  return layout.finish();
}

std::string number(unsigned row, unsigned column, unsigned xf, double value) {
  return record(0x0203, cellHead(row, column, xf) + f64(value));
}
std::string rk(unsigned row, unsigned column, unsigned xf, uint32_t rkValue) {
  return record(0x027E, cellHead(row, column, xf) + u32(rkValue));
}
std::string mulRk(unsigned row, unsigned firstColumn,
                  const std::vector<std::pair<unsigned, uint32_t>>& xfAndRk) {
  std::string body = u16(row) + u16(firstColumn);
  for (const auto& [xf, value] : xfAndRk) body += u16(xf) + u32(value);
  // The body ends with the last column, so three values starting at column 2 end with 4.
  return record(0x00BD, body + u16(firstColumn + static_cast<unsigned>(xfAndRk.size()) - 1));
}
std::string labelSst(unsigned row, unsigned column, unsigned xf, uint32_t index) {
  return record(0x00FD, cellHead(row, column, xf) + u32(index));
}
std::string label8(unsigned row, unsigned column, unsigned xf, const std::u16string& text) {
  return record(0x0204, cellHead(row, column, xf) + unicodeString(text));
}
std::string label5(unsigned row, unsigned column, unsigned xf, const std::string& bytes) {
  return record(0x0204, cellHead(row, column, xf) + byteString(bytes, 2));
}
std::string boolErr(unsigned row, unsigned column, unsigned xf, unsigned value, bool isError) {
  return record(0x0205, cellHead(row, column, xf) + u8(value) + u8(isError ? 1 : 0));
}
std::string blank(unsigned row, unsigned column, unsigned xf) {
  return record(0x0201, cellHead(row, column, xf));
}
std::string mulBlank(unsigned row, unsigned firstColumn, const std::vector<unsigned>& xfs) {
  std::string body = u16(row) + u16(firstColumn);
  for (unsigned xf : xfs) body += u16(xf);
  return record(0x00BE, body + u16(firstColumn + static_cast<unsigned>(xfs.size()) - 1));
}

namespace {

// The formula 1+1 in tokens: what follows the result is never read back.
std::string formulaTail() {
  return u16(0) + u32(0) + u16(3) + u8(0x1E) + u16(1) + u8(0x03);
}

}  // namespace

std::string formulaNumber(unsigned row, unsigned column, unsigned xf, double value) {
  return record(0x0006, cellHead(row, column, xf) + f64(value) + formulaTail());
}
std::string formulaSpecial(unsigned row, unsigned column, unsigned xf, unsigned kind,
                           unsigned value) {
  // Eight bytes take the place of formulaNumber's double: kind, a zero, value, a zero, a zero
  // 16-bit field and 0xFFFF.
  const std::string result = u8(kind) + u8(0) + u8(value) + u8(0) + u16(0) + u16(0xFFFF);
  return record(0x0006, cellHead(row, column, xf) + result + formulaTail());
}
std::string string8(const std::u16string& text) {
  return record(0x0207, unicodeString(text));
}
std::string sharedFormula() {
  return record(0x04BC, u16(0) + u16(9) + u8(0) + u8(0) + u8(0) + u8(1) + u16(0));
}

namespace {

std::string sheetName(const std::u16string& name, bool biff8) {
  if (biff8) return unicodeString(name, 1);
  std::string bytes;
  // BIFF5 names keep only the low byte of each character.
  for (char16_t c : name) bytes += static_cast<char>(c & 0xFF);
  return byteString(bytes, 1);
}

std::string workbook(bool biff8, const std::string& globals, const std::vector<SheetPart>& sheets) {
  const std::string start = biff8 ? bof8(kGlobals) : bof5(kGlobals);
  std::size_t size = start.size() + globals.size() + eof().size();
  // Each sheet entry is a 4-byte header, a 4-byte offset, the visibility and kind bytes, then the
  // name; a BIFF8 name "A" adds 3 bytes, 13 in all.
  for (const SheetPart& sheet : sheets) size += 4 + 6 + sheetName(sheet.name, biff8).size();
  std::string entries;
  std::string bodies;
  for (const SheetPart& sheet : sheets) {
    // Offsets count from the start of the stream: the globals, every entry and the globals'
    // closing record come first, then the bodies of earlier sheets.
    const auto offset = static_cast<uint32_t>(size + bodies.size());
    entries += record(
        0x0085, u32(offset) + u8(sheet.visibility) + u8(sheet.kind) + sheetName(sheet.name, biff8));
    // Each sheet body is a start marker carrying the sheet's substream, then its records, then a
    // closing record.
    bodies += (biff8 ? bof8(sheet.substream) : bof5(sheet.substream)) + sheet.records + eof();
  }
  return start + globals + entries + eof() + bodies;
}

}  // namespace

std::string workbook8(const std::string& globals, const std::vector<SheetPart>& sheets) {
  return workbook(true, globals, sheets);
}
std::string workbook5(const std::string& globals, const std::vector<SheetPart>& sheets) {
  return workbook(false, globals, sheets);
}

}  // namespace gt::test::biff
