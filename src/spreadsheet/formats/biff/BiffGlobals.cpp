#include "spreadsheet/formats/biff/BiffGlobals.h"

#include "spreadsheet/formats/biff/BiffRecordTypes.h"
#include "spreadsheet/formats/biff/BiffStrings.h"
#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {
namespace {

constexpr uint8_t kSheetIsWorksheet = 0x00;

bool atLeast(BiffVersion version, BiffVersion than) {
  return static_cast<int>(version) >= static_cast<int>(than);
}

}  // namespace

BiffGlobals::BiffGlobals(BiffVersion version, const BiffLimits& limits)
    : version_(version), limits_(limits), codePage_(std::make_unique<CodePage>()) {}

bool BiffGlobals::take(BiffRecordStream& stream, const BiffRecord& record, WorkbookSink& sink) {
  switch (record.type) {
    case biff::kFilePass:
      failOpen(stream.fileName(), "the file is encrypted (password protected)");
    case biff::kCodePage:
      if (record.body.size() >= 2) {
        codePage_ = std::make_unique<CodePage>(biff::u16At(record.body, 0));
      }
      return true;
    case biff::kDateMode:
      if (record.body.size() >= 2) sink.setDate1904(biff::u16At(record.body, 0) == 1);
      return true;
    case biff::kFormatBiff2:
    case biff::kFormat:
      takeFormat(stream, record);
      return true;
    case biff::kXfBiff2:
    case biff::kXfBiff3:
    case biff::kXfBiff4:
    case biff::kXf:
      takeStyle(record);
      return true;
    case biff::kBoundSheet:
      if (atLeast(version_, BiffVersion::Biff5)) takeSheet(stream, record);
      return true;
    case biff::kSst:
      if (version_ == BiffVersion::Biff8) {
        sharedStrings_.read(stream, record, limits_.sharedStringBytes);
      }
      return true;
    default:
      return false;
  }
}

void BiffGlobals::takeFormat(BiffRecordStream& stream, const BiffRecord& record) {
  BiffCursor cursor(stream, record);
  std::string code;
  int formatIndex = 0;
  if (atLeast(version_, BiffVersion::Biff5)) {
    formatIndex = cursor.u16();
  } else {
    // BIFF2-4 number the formats by their order; BIFF4 keeps two unused
    // bytes in front.
    formatIndex = implicitFormatIndex_++;
    if (record.type == biff::kFormat) cursor.skip(2);
  }
  if (version_ == BiffVersion::Biff8) {
    readUnicodeString(cursor, 2, code);
  } else {
    readByteString(cursor, 1, *codePage_, code);
  }
  formats_.addFormat(formatIndex, std::move(code));
}

void BiffGlobals::takeStyle(const BiffRecord& record) {
  const std::string_view body = record.body;
  switch (record.type) {
    case biff::kXfBiff2:
      formats_.addStyle(body.size() >= 3 ? biff::u8At(body, 2) & 0x3F : 0);
      break;
    case biff::kXfBiff3:
    case biff::kXfBiff4:
      formats_.addStyle(body.size() >= 2 ? biff::u8At(body, 1) : 0);
      break;
    default:
      formats_.addStyle(body.size() >= 4 ? biff::u16At(body, 2) : 0);
      break;
  }
}

void BiffGlobals::takeSheet(BiffRecordStream& stream, const BiffRecord& record) {
  if (record.body.size() < 7) stream.damaged("a sheet entry is cut short");
  BiffSheetEntry entry;
  entry.offset = biff::u32At(record.body, 0);
  entry.worksheet = biff::u8At(record.body, 5) == kSheetIsWorksheet;
  BiffCursor cursor(stream, record);
  cursor.skip(6);
  if (version_ == BiffVersion::Biff8) {
    readUnicodeString(cursor, 1, entry.name);
  } else {
    readByteString(cursor, 1, *codePage_, entry.name);
  }
  sheets_.push_back(std::move(entry));
}

}  // namespace gt::sheet
