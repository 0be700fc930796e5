#include "spreadsheet/io/Deflate.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace gt::sheet {
namespace {

constexpr std::size_t kPackedPiece = std::size_t{1} << 17;
// isal_deflate counts input in 32 bits: larger inputs go in parts.
constexpr std::size_t kLargestInput = std::size_t{1} << 30;

}  // namespace

uint32_t crc32Of(uint32_t crc, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const std::size_t part = std::min(size, kLargestInput);
    crc = crc32_gzip_refl(crc, bytes, part);
    bytes += part;
    size -= part;
  }
  return crc;
}

RawDeflater::RawDeflater()
    : stream_(std::make_unique<isal_zstream>()),
      levelBuffer_(std::make_unique_for_overwrite<unsigned char[]>(ISAL_DEF_LVL1_DEFAULT)),
      packed_(std::make_unique_for_overwrite<unsigned char[]>(kPackedPiece)) {
  reset();
}

RawDeflater::~RawDeflater() = default;

void RawDeflater::reset() {
  isal_deflate_init(stream_.get());
  stream_->level = 1;
  stream_->level_buf = levelBuffer_.get();
  stream_->level_buf_size = ISAL_DEF_LVL1_DEFAULT;
  stream_->gzip_flag = IGZIP_DEFLATE;
  stream_->flush = NO_FLUSH;
}

void RawDeflater::pack(std::string_view input, bool last, const Output& output) {
  run(input, last ? End::Stream : End::None, output);
}

void RawDeflater::endSegment(const Output& output) {
  run({}, End::Segment, output);
}

void RawDeflater::run(std::string_view input, End end, const Output& output) {
  const bool last = end == End::Stream;
  stream_->flush = end == End::Segment ? SYNC_FLUSH : NO_FLUSH;
  do {
    const std::string_view part = input.substr(0, kLargestInput);
    input.remove_prefix(part.size());
    isal_zstream& stream = *stream_;
    stream.next_in = reinterpret_cast<uint8_t*>(const_cast<char*>(part.data()));
    stream.avail_in = static_cast<uint32_t>(part.size());
    stream.end_of_stream = last && input.empty() ? 1 : 0;
    for (;;) {
      stream.next_out = packed_.get();
      stream.avail_out = static_cast<uint32_t>(kPackedPiece);
      const int result = isal_deflate(&stream);
      if (result != COMP_OK) {
        stream_->flush = NO_FLUSH;
        throw std::runtime_error("packing failed (igzip error " + std::to_string(result) + ")");
      }
      const std::size_t made = kPackedPiece - stream.avail_out;
      if (made > 0) output(packed_.get(), made);
      if (stream.end_of_stream ? stream.internal_state.state == ZSTATE_END
                               : stream.avail_in == 0 && stream.avail_out != 0)
        break;
    }
  } while (!input.empty());
  stream_->flush = NO_FLUSH;
}

RawInflater::RawInflater() : state_(std::make_unique<inflate_state>()) {
  isal_inflate_init(state_.get());
  state_->crc_flag = ISAL_GZIP_NO_HDR;
}

RawInflater::~RawInflater() = default;

bool RawInflater::needsInput() const {
  return state_->avail_in == 0 && !finished();
}

void RawInflater::give(const unsigned char* packed, std::size_t size) {
  state_->next_in = const_cast<uint8_t*>(packed);
  state_->avail_in = static_cast<uint32_t>(std::min<std::size_t>(size, UINT32_MAX));
}

std::size_t RawInflater::unpack(char* out, std::size_t capacity) {
  if (finished()) return 0;
  state_->next_out = reinterpret_cast<uint8_t*>(out);
  state_->avail_out = static_cast<uint32_t>(std::min<std::size_t>(capacity, UINT32_MAX));
  const uint32_t room = state_->avail_out;
  const int result = isal_inflate(state_.get());
  if (result < 0) {
    switch (result) {
      case ISAL_INVALID_BLOCK:
        throw DamagedStream("an invalid deflate block");
      case ISAL_INVALID_SYMBOL:
        throw DamagedStream("an invalid deflate code");
      case ISAL_INVALID_LOOKBACK:
        throw DamagedStream("a repeat reaching back before the start");
      default:
        throw DamagedStream("deflate error " + std::to_string(result));
    }
  }
  return room - state_->avail_out;
}

bool RawInflater::finished() const {
  return state_->block_state == ISAL_BLOCK_FINISH;
}

uint32_t RawInflater::crc() const {
  return state_->crc;
}

}  // namespace gt::sheet
