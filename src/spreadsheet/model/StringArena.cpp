#include "spreadsheet/model/StringArena.h"

#include <algorithm>
#include <cstring>

#include "core/Failure.h"

namespace gt::sheet {
namespace {

// Blocks grow from a few kilobytes to this size: a sheet of a hundred cells
// takes one small block, a large one few large blocks.
constexpr std::size_t kFirstBlockSize = 4 * 1024;
constexpr std::size_t kBlockSize = 256 * 1024;
constexpr std::size_t kLengthSize = sizeof(uint32_t);

}  // namespace

char* StringArena::reserve(std::size_t size, TextRef& ref) {
  const std::size_t needed = size + kLengthSize;
  if (size > UINT32_MAX - kLengthSize) throw Failure("A text is too long to be held in a cell");
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < needed) {
    // A text larger than a block gets a block of its own. The bytes are not
    // cleared first: each is written before it is read.
    const std::size_t grown = std::max(kFirstBlockSize, std::min(kBlockSize, 2 * largestBlock_));
    const std::size_t capacity = std::max(needed, grown);
    blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
    largestBlock_ = std::max(largestBlock_, std::min(capacity, kBlockSize));
    bytesHeld_ += capacity;
  }
  Block& block = blocks_.back();
  ref = TextRef{static_cast<uint32_t>(blocks_.size() - 1), static_cast<uint32_t>(block.used)};
  char* at = block.data.get() + block.used;
  const auto length = static_cast<uint32_t>(size);
  std::memcpy(at, &length, kLengthSize);
  block.used += needed;
  return at + kLengthSize;
}

TextRef StringArena::add(std::string_view text) {
  return add(text, {});
}

TextRef StringArena::add(std::string_view first, std::string_view second) {
  TextRef ref{};
  char* at = reserve(first.size() + second.size(), ref);
  if (!first.empty()) std::memcpy(at, first.data(), first.size());
  if (!second.empty()) std::memcpy(at + first.size(), second.data(), second.size());
  return ref;
}

void StringArena::clear() {
  if (blocks_.empty()) return;
  blocks_.resize(1);
  blocks_.front().used = 0;
  bytesHeld_ = blocks_.front().capacity;
}

std::string_view StringArena::get(TextRef ref) const {
  const char* at = blocks_[ref.block].data.get() + ref.offset;
  uint32_t length = 0;
  std::memcpy(&length, at, kLengthSize);
  return {at + kLengthSize, length};
}

}  // namespace gt::sheet
