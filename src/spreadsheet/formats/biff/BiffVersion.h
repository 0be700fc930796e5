#pragma once

// Which generation of the record format a stream is written in, and what
// kind of substream a BOF record opens, read from the BOF record itself.

#include <cstdint>
#include <optional>

#include "spreadsheet/formats/biff/BiffRecordTypes.h"
#include "spreadsheet/formats/biff/BiffRecords.h"

namespace gt::sheet {

enum class BiffVersion : uint8_t { Biff2 = 2, Biff3 = 3, Biff4 = 4, Biff5 = 5, Biff8 = 8 };

struct BiffBof {
  BiffVersion version = BiffVersion::Biff8;
  uint16_t substream = 0;  // biff::kGlobals, biff::kWorksheet, ...
};

// The BOF a record is, or nothing. A BIFF5-8 BOF whose version field is
// unusual (some writers leave it zero) takes versionByStream: BIFF8 in a
// Workbook stream, BIFF5 in a Book stream.
std::optional<BiffBof> readBof(const BiffRecord& record, BiffVersion versionByStream);

inline bool isBof(uint16_t type) {
  return type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809;
}

}  // namespace gt::sheet
