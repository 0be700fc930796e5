#include "spreadsheet/formats/biff/BiffRecords.h"

#include <bit>

#include "spreadsheet/formats/biff/BiffText.h"
#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {
namespace {

constexpr std::size_t kHeaderSize = 4;

using biff::u16At;

}  // namespace

double biff::doubleAt(std::string_view body, std::size_t at) {
  const uint64_t bits = u32At(body, at) | (uint64_t{u32At(body, at + 4)} << 32);
  return std::bit_cast<double>(bits);
}

BiffRecordStream::BiffRecordStream(std::string_view bytes, std::string fileName,
                                   int64_t recordLimit)
    : bytes_(bytes), fileName_(std::move(fileName)), recordsLeft_(recordLimit) {}

void BiffRecordStream::damaged(const std::string& detail) const {
  failDamaged(fileName_, detail);
}

bool BiffRecordStream::next(BiffRecord& record) {
  // Writers pad the stream to whole sectors with zeros; a record of type 0
  // and length 0 there is padding, not a record (BIFF2's DIMENSION has a body).
  if (bytes_.size() - at_ < kHeaderSize) return false;
  const uint16_t type = u16At(bytes_, at_);
  const uint16_t length = u16At(bytes_, at_ + 2);
  if (type == 0 && length == 0) return false;
  if (bytes_.size() - at_ - kHeaderSize < length) {
    damaged("the record at offset " + std::to_string(at_) +
            " of the workbook stream runs past its end");
  }
  if (--recordsLeft_ < 0) {
    failOpen(fileName_, "the file is damaged or too large (it holds too many records)");
  }
  record.type = type;
  record.offset = at_;
  record.body = bytes_.substr(at_ + kHeaderSize, length);
  at_ += kHeaderSize + length;
  return true;
}

bool BiffRecordStream::peekType(uint16_t& type) const {
  if (bytes_.size() - at_ < kHeaderSize) return false;
  type = u16At(bytes_, at_);
  return true;
}

void BiffRecordStream::seek(std::size_t offset) {
  if (offset > bytes_.size()) {
    damaged("a sheet begins at offset " + std::to_string(offset) +
            ", beyond the end of the workbook stream");
  }
  at_ = offset;
}

void BiffCursor::continueRecord() {
  uint16_t type = 0;
  BiffRecord next;
  if (!stream_.peekType(type) || type != biff::kContinue || !stream_.next(next)) {
    stream_.damaged("a record ends before its content");
  }
  body_ = next.body;
  at_ = 0;
}

void BiffCursor::ensure(std::size_t wanted) {
  while (leftInRecord() == 0) continueRecord();
  // Numbers are never split between records; a short rest is damage.
  if (leftInRecord() < wanted) stream_.damaged("a record ends in the middle of a value");
}

bool BiffCursor::atEnd() const {
  uint16_t type = 0;
  return leftInRecord() == 0 && !(stream_.peekType(type) && type == biff::kContinue);
}

uint8_t BiffCursor::u8() {
  ensure(1);
  return static_cast<uint8_t>(body_[at_++]);
}

uint16_t BiffCursor::u16() {
  ensure(2);
  const uint16_t value = u16At(body_, at_);
  at_ += 2;
  return value;
}

uint32_t BiffCursor::u32() {
  ensure(4);
  const uint32_t value = biff::u32At(body_, at_);
  at_ += 4;
  return value;
}

std::string_view BiffCursor::take(std::size_t count) {
  if (count == 0) return {};
  ensure(count);
  const std::string_view taken = body_.substr(at_, count);
  at_ += count;
  return taken;
}

void BiffCursor::skip(std::size_t count) {
  while (count > 0) {
    if (leftInRecord() == 0) continueRecord();
    const std::size_t step = std::min(count, leftInRecord());
    at_ += step;
    count -= step;
  }
}

void BiffCursor::characters(std::size_t count, bool twoByte, std::string& out) {
  Utf16Decoder decoder;
  while (count > 0) {
    if (leftInRecord() == 0) {
      continueRecord();
      // Each CONTINUE that goes on with characters says their width again.
      twoByte = (u8() & 0x01) != 0;
      continue;
    }
    const std::size_t width = twoByte ? 2 : 1;
    const std::size_t here = std::min(count, leftInRecord() / width);
    if (here == 0) stream_.damaged("a string ends in the middle of a character");
    if (twoByte) {
      for (std::size_t i = 0; i < here; ++i) decoder.feed(u16At(body_, at_ + 2 * i), out);
    } else {
      decoder.finish(out);
      appendLatin1(body_.substr(at_, here), out);
    }
    at_ += here * width;
    count -= here;
  }
  decoder.finish(out);
}

}  // namespace gt::sheet
