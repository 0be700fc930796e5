#pragma once

// Raw deflate streams, as zip entries hold them (no zlib or gzip wrapper),
// packed and unpacked with Intel's ISA-L (igzip), which does both several
// times faster than zlib on sheet XML and packs it a little smaller.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

struct isal_zstream;
struct inflate_state;

namespace gt::sheet {

// The CRC-32 of zip entries, continued from crc over size more bytes.
uint32_t crc32Of(uint32_t crc, const void* data, std::size_t size);

// Packs one stream after another at igzip's fastest level that still finds
// repeats (level 1).
class RawDeflater {
 public:
  using Output = std::function<void(const unsigned char*, std::size_t)>;

  RawDeflater();
  ~RawDeflater();
  RawDeflater(const RawDeflater&) = delete;
  RawDeflater& operator=(const RawDeflater&) = delete;

  // Begins a new stream.
  void reset();
  // Packs input into the current stream, handing the packed bytes to output
  // as they are made; last ends the stream (input may then be empty).
  // Throws std::runtime_error when the library refuses.
  void pack(std::string_view input, bool last, const Output& output);
  // Ends the current stream's bytes on a byte boundary without a final block
  // (a sync flush), so that another stream's bytes may follow them in one
  // deflate stream: what ZipWriter::packedEntry joins.
  void endSegment(const Output& output);

 private:
  enum class End { None, Segment, Stream };
  void run(std::string_view input, End end, const Output& output);

  std::unique_ptr<isal_zstream> stream_;
  // igzip's working memory and the packed bytes' room: not cleared first,
  // since igzip sets up what it reads of the one and writes the other.
  std::unique_ptr<unsigned char[]> levelBuffer_;
  std::unique_ptr<unsigned char[]> packed_;
};

// Packed data that is not a whole deflate stream.
class DamagedStream : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Unpacks one stream, fed piece by piece.
class RawInflater {
 public:
  RawInflater();
  ~RawInflater();
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  // True when every packed byte given has been taken in and the stream has
  // not ended.
  bool needsInput() const;
  // The next packed bytes, which must stay put until they are taken in.
  void give(const unsigned char* packed, std::size_t size);
  // Unpacks into out, at most capacity bytes; 0 when it needs input or the
  // stream has ended. Throws DamagedStream when the data is no deflate stream.
  std::size_t unpack(char* out, std::size_t capacity);
  bool finished() const;
  // The CRC-32 of every byte unpacked so far.
  uint32_t crc() const;

 private:
  std::unique_ptr<inflate_state> state_;
};

}  // namespace gt::sheet
