#pragma once

// Writes a BIFF8 record stream: each record a 4-byte header (type, data
// length) and at most 8,224 bytes of data, handed to a sink in large pieces.
// Without a sink the writer only counts, so that the size of a stream can be
// known before it is written.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace gt::sheet {

class BiffRecordWriter {
 public:
  static constexpr std::size_t kMaxRecordData = 8224;
  // Receives the stream's bytes in order.
  using Sink = std::function<void(std::string_view)>;

  // startPosition: where in the whole stream the first record lands.
  explicit BiffRecordWriter(Sink sink = {}, uint64_t startPosition = 0);

  // Opens a record; its data follows through the put functions.
  void begin(uint16_t type);
  // Closes the open record, filling in its length.
  void end();
  // A record without data.
  void empty(uint16_t type);

  void u8(uint8_t value);
  void u16(uint16_t value);
  void u32(uint32_t value);
  void f64(double value);
  void bytes(std::string_view data);

  // Data bytes the open record can still take.
  std::size_t room() const;
  // Stream position of the next byte written.
  uint64_t position() const { return flushed_ + buffer_.size(); }
  // Stream position of the open record's header.
  uint64_t recordStart() const { return flushed_ + recordStart_; }
  // Hands everything written to the sink.
  void flush();

 private:
  Sink sink_;
  std::string buffer_;
  uint64_t flushed_;
  std::size_t recordStart_ = 0;
  bool open_ = false;
};

}  // namespace gt::sheet
