#pragma once

// Looks inside an .xls file without the engine's reader: the Workbook
// stream taken out of the compound file with libgsf, its records, its
// sheets and its shared string table decoded by the rules of BIFF8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gt::test {

struct BiffRecord {
  uint16_t type = 0;
  uint64_t position = 0;  // of the record's header in the stream
  std::string data;
};

// The "Workbook" stream of the compound file; empty when there is none.
std::string readWorkbookStream(const std::string& path);

// The stream's records in order; a record running past the stream's end
// fails the test.
std::vector<BiffRecord> splitRecords(std::string_view stream);

uint16_t u16At(std::string_view data, std::size_t at);
uint32_t u32At(std::string_view data, std::size_t at);
double f64At(std::string_view data, std::size_t at);

struct BoundSheet {
  std::string name;
  uint32_t offset = 0;
};
std::vector<BoundSheet> boundSheets(const std::vector<BiffRecord>& records);

// The records of the part that begins at offset, BOF to EOF.
std::vector<BiffRecord> partAt(const std::vector<BiffRecord>& records, uint64_t offset);

struct SharedStrings {
  uint32_t references = 0;
  std::vector<std::string> texts;      // UTF-8
  std::vector<uint64_t> starts;        // stream position of each string
  std::vector<uint64_t> recordStarts;  // of the record each string begins in
};
// Decodes SST and its CONTINUE records; a string whose header is cut by a
// record boundary, or a malformed continuation, fails the test.
SharedStrings decodeSharedStrings(const std::vector<BiffRecord>& records);

}  // namespace gt::test
