#pragma once

// Texts of many cells packed into large blocks, so that a million cells cost
// a million short byte runs and not a million heap objects. A text once added
// stays where it is until the arena ends.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace gt::sheet {

// Where a text lives in its arena: 8 bytes, so it shares a cell's value slot.
struct TextRef {
  uint32_t block;
  uint32_t offset;
};

class StringArena {
 public:
  TextRef add(std::string_view text);
  // Adds the concatenation of two parts as one text.
  TextRef add(std::string_view first, std::string_view second);
  std::string_view get(TextRef ref) const;
  std::size_t bytesHeld() const { return bytesHeld_; }
  // Lets go of every text at once (none may be used afterwards); the first
  // block is kept for the texts that follow.
  void clear();

 private:
  char* reserve(std::size_t size, TextRef& ref);

  struct Block {
    std::unique_ptr<char[]> data;
    std::size_t capacity;
    std::size_t used;
  };
  std::vector<Block> blocks_;
  std::size_t bytesHeld_ = 0;
  // The largest block made so far (up to the full size), which the next
  // one doubles.
  std::size_t largestBlock_ = 0;
};

}  // namespace gt::sheet
