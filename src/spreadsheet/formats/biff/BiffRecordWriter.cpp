#include "spreadsheet/formats/biff/BiffRecordWriter.h"

#include <bit>
#include <stdexcept>

namespace gt::sheet {
namespace {

// Pieces of about this size go to the sink; a record is never cut.
constexpr std::size_t kPieceSize = std::size_t{1} << 16;

}  // namespace

BiffRecordWriter::BiffRecordWriter(Sink sink, uint64_t startPosition)
    : sink_(std::move(sink)), flushed_(startPosition) {
  buffer_.reserve(kPieceSize + kMaxRecordData + 4);
}

void BiffRecordWriter::begin(uint16_t type) {
  // A record left open is a fault in the writer, not in the workbook.
  if (open_) throw std::logic_error("a BIFF record was begun inside another");
  open_ = true;
  recordStart_ = buffer_.size();
  u16(type);
  u16(0);
}

void BiffRecordWriter::end() {
  const std::size_t length = buffer_.size() - recordStart_ - 4;
  if (!open_ || length > kMaxRecordData)
    throw std::logic_error("a BIFF record was closed unopened or overfull");
  open_ = false;
  buffer_[recordStart_ + 2] = static_cast<char>(length & 0xFF);
  buffer_[recordStart_ + 3] = static_cast<char>(length >> 8);
  if (buffer_.size() >= kPieceSize) flush();
}

void BiffRecordWriter::empty(uint16_t type) {
  begin(type);
  end();
}

void BiffRecordWriter::u8(uint8_t value) {
  buffer_.push_back(static_cast<char>(value));
}

void BiffRecordWriter::u16(uint16_t value) {
  u8(static_cast<uint8_t>(value & 0xFF));
  u8(static_cast<uint8_t>(value >> 8));
}

void BiffRecordWriter::u32(uint32_t value) {
  u16(static_cast<uint16_t>(value & 0xFFFF));
  u16(static_cast<uint16_t>(value >> 16));
}

void BiffRecordWriter::f64(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  u32(static_cast<uint32_t>(bits & 0xFFFFFFFF));
  u32(static_cast<uint32_t>(bits >> 32));
}

void BiffRecordWriter::bytes(std::string_view data) {
  buffer_.append(data);
}

std::size_t BiffRecordWriter::room() const {
  const std::size_t used = buffer_.size() - recordStart_ - 4;
  return used >= kMaxRecordData ? 0 : kMaxRecordData - used;
}

void BiffRecordWriter::flush() {
  if (open_) throw std::logic_error("a BIFF stream was flushed inside a record");
  if (sink_ && !buffer_.empty()) sink_(buffer_);
  flushed_ += buffer_.size();
  buffer_.clear();
  recordStart_ = 0;
}

}  // namespace gt::sheet
