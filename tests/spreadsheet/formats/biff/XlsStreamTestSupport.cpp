/*
 * Takes a written .xls apart for checks. The Workbook stream is pulled from its compound file with
 * libgsf and cut into records by their four-byte headers. The records can then be searched for
 * BOUNDSHEET names and offsets, for one sheet's records from its BOF to its EOF, and for the
 * shared string table. Layout problems are reported as gtest failures instead of being thrown, and
 * each function returns what it had gathered up to that point. Decoding the table also checks
 * where CONTINUE records cut it.
 */
#include "XlsStreamTestSupport.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "core/text/Utf8.h"
#include "spreadsheet/formats/biff/BiffRecordTypes.h"

namespace gt::test {
namespace {

using sheet::biff::kBof;
using sheet::biff::kBoundSheet;
using sheet::biff::kContinue;
using sheet::biff::kEof;
using sheet::biff::kSst;

// Reads units from the record data at `at`, one or two bytes each.
void readUnits(std::string_view data, std::size_t& at, std::size_t count, bool wide,
               std::u16string& out) {
  // A wide unit is a little-endian 16-bit value; a narrow one is a single byte, 0 to 255. No
  // bounds are checked here, and at is left just past the last unit read.
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(wide ? static_cast<char16_t>(u16At(data, at))
                       : static_cast<char16_t>(static_cast<unsigned char>(data[at])));
    at += wide ? 2 : 1;
  }
}

}  // namespace

// Little-endian: data[at] is the low byte, so the bytes 0x34 0x12 give 0x1234.
uint16_t u16At(std::string_view data, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(data[at]) |
                               (static_cast<unsigned char>(data[at + 1]) << 8));
}

uint32_t u32At(std::string_view data, std::size_t at) {
  return u16At(data, at) | (static_cast<uint32_t>(u16At(data, at + 2)) << 16);
}

// Takes eight little-endian bytes as the bits of an IEEE double.
double f64At(std::string_view data, std::size_t at) {
  return std::bit_cast<double>(u32At(data, at) |
                               (static_cast<uint64_t>(u32At(data, at + 4)) << 32));
}

// Returns an empty string when the file cannot be opened, is no compound file, has no Workbook
// stream, or the read fails. These cases cannot be told apart from an empty stream.
std::string readWorkbookStream(const std::string& path) {
  gsf_init();
  GsfInput* file = gsf_input_stdio_new(path.c_str(), nullptr);
  if (file == nullptr) return {};
  GsfInfile* container = gsf_infile_msole_new(file, nullptr);
  g_object_unref(file);
  if (container == nullptr) return {};
  GsfInput* stream = gsf_infile_child_by_name(container, "Workbook");
  std::string bytes;
  if (stream != nullptr) {
    bytes.resize(static_cast<std::size_t>(gsf_input_size(stream)));
    if (!bytes.empty() &&
        gsf_input_read(stream, bytes.size(), reinterpret_cast<guint8*>(bytes.data())) == nullptr)
      bytes.clear();
    g_object_unref(stream);
  }
  g_object_unref(container);
  return bytes;
}

std::vector<BiffRecord> splitRecords(std::string_view stream) {
  std::vector<BiffRecord> records;
  std::size_t at = 0;
  // Each record is a 2-byte type, a 2-byte length and that many body bytes; position is where its
  // header starts.
  while (at + 4 <= stream.size()) {
    const uint16_t type = u16At(stream, at);
    const uint16_t length = u16At(stream, at + 2);
    // A length that runs past the end stops the split with a failure and keeps the records before
    // it.
    if (at + 4 + length > stream.size()) {
      ADD_FAILURE() << "record " << type << " at " << at << " runs past the stream's end";
      break;
    }
    records.push_back({type, at, std::string(stream.substr(at + 4, length))});
    at += 4 + length;
  }
  // Fails when 1 to 3 bytes are left over, too few for a header, and also when the loop stopped
  // early.
  EXPECT_EQ(at, stream.size()) << "the stream ends inside a record header";
  return records;
}

std::vector<BoundSheet> boundSheets(const std::vector<BiffRecord>& records) {
  std::vector<BoundSheet> sheets;
  for (const BiffRecord& record : records) {
    if (record.type != kBoundSheet) continue;
    // BOUNDSHEET body: the sheet's stream offset as 32 bits at byte 0, the name's character count
    // at 6, a flags byte at 7 whose bit 0 means two-byte characters, and the name from byte 8.
    const auto length = static_cast<unsigned char>(record.data[6]);
    const bool wide = (record.data[7] & 0x01) != 0;
    std::size_t at = 8;
    std::u16string name;
    readUnits(record.data, at, length, wide, name);
    sheets.push_back({text::toUtf8(name), u32At(record.data, 0)});
  }
  return sheets;
}

std::vector<BiffRecord> partAt(const std::vector<BiffRecord>& records, uint64_t offset) {
  std::vector<BiffRecord> part;
  auto record = records.begin();
  while (record != records.end() && record->position != offset) ++record;
  if (record == records.end() || record->type != kBof) {
    ADD_FAILURE() << "no BOF record at offset " << offset;
    return part;
  }
  // Collects records from the BOF through the first EOF, both included, or to the end of the
  // records if there is no EOF.
  for (; record != records.end(); ++record) {
    part.push_back(*record);
    if (record->type == kEof) break;
  }
  return part;
}

SharedStrings decodeSharedStrings(const std::vector<BiffRecord>& records) {
  SharedStrings table;
  auto record = std::find_if(records.begin(), records.end(),
                             [](const BiffRecord& r) { return r.type == kSst; });
  if (record == records.end()) {
    ADD_FAILURE() << "no SST record";
    return table;
  }
  // The SST body starts with two 32-bit counts: references at byte 0 and the number of strings at
  // byte 4.
  table.references = u32At(record->data, 0);
  const uint32_t count = u32At(record->data, 4);
  std::size_t at = 8;
  // Moves the shared iterator to the next record and sets at back to the start of its body. It
  // returns true only when that record is a CONTINUE.
  auto nextRecord = [&] {
    ++record;
    at = 0;
    return record != records.end() && record->type == kContinue;
  };
  for (uint32_t i = 0; i < count; ++i) {
    // A string may begin in the next CONTINUE only when the current record has been used up
    // exactly.
    if (at == record->data.size() && !nextRecord()) {
      ADD_FAILURE() << "the table ends after " << i << " of " << count << " strings";
      return table;
    }
    const std::string& data = record->data;
    if (data.size() - at < 3) {
      ADD_FAILURE() << "the header of string " << i << " is cut by a record boundary";
      return table;
    }
    // Records each string's header as an offset in the whole stream: the record's position, plus
    // its 4 header bytes, plus at.
    table.starts.push_back(record->position + 4 + at);
    table.recordStarts.push_back(record->position);
    const uint16_t length = u16At(data, at);
    bool wide = (data[at + 2] & 0x01) != 0;
    // Any flag bit other than bit 0 fails, because no rich-text or phonetic bytes are expected
    // after the text.
    EXPECT_EQ(data[at + 2] & ~0x01, 0) << "string " << i << " claims rich text or phonetics";
    at += 3;
    if (length > 0 && data.size() - at < (wide ? 2u : 1u))
      ADD_FAILURE() << "the first character of string " << i << " is not beside its header";
    std::u16string units;
    while (units.size() < length) {
      if (at == record->data.size()) {
        if (!nextRecord()) {
          ADD_FAILURE() << "string " << i << " runs past the table";
          return table;
        }
        // Each CONTINUE that carries a string on opens with its own flags byte, so the width can
        // change midway; a 0x01 there makes the rest two bytes per character.
        wide = (record->data[at++] & 0x01) != 0;
      }
      // Counts the whole characters left in this record; a single stray byte in a two-byte run
      // gives 0.
      const std::size_t available = (record->data.size() - at) / (wide ? 2 : 1);
      if (available == 0) {
        ADD_FAILURE() << "string " << i << " leaves half a character at a record's end";
        return table;
      }
      readUnits(record->data, at, std::min<std::size_t>(available, length - units.size()), wide,
                units);
      // Units fall short of the length only when a chunk stopped at the record's end, so a high
      // surrogate in last place means the pair was cut between records.
      const char16_t last = units.back();
      if (units.size() < length && last >= 0xD800 && last <= 0xDBFF)
        ADD_FAILURE() << "string " << i << " is cut inside a surrogate pair at a record's end";
    }
    table.texts.push_back(text::toUtf8(units));
  }
  return table;
}

}  // namespace gt::test
