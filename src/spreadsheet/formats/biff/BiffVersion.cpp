#include "spreadsheet/formats/biff/BiffVersion.h"

namespace gt::sheet {

std::optional<BiffBof> readBof(const BiffRecord& record, BiffVersion versionByStream) {
  if (!isBof(record.type) || record.body.size() < 4) return std::nullopt;
  BiffBof bof;
  bof.substream = biff::u16At(record.body, 2);
  switch (record.type) {
    case 0x0009:
      bof.version = BiffVersion::Biff2;
      break;
    case 0x0209:
      bof.version = BiffVersion::Biff3;
      break;
    case 0x0409:
      bof.version = BiffVersion::Biff4;
      break;
    default: {
      const uint16_t version = biff::u16At(record.body, 0);
      bof.version = version == 0x0600   ? BiffVersion::Biff8
                    : version == 0x0500 ? BiffVersion::Biff5
                                        : versionByStream;
    }
  }
  return bof;
}

}  // namespace gt::sheet
