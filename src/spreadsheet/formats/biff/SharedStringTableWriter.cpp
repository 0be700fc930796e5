#include "spreadsheet/formats/biff/SharedStringTableWriter.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/text/Utf8.h"
#include "spreadsheet/formats/biff/BiffRecordTypes.h"

namespace gt::sheet {
namespace {

// EXTSST points at the first string of each bucket; a bucket holds at least
// eight strings and there are at most 128 buckets.
constexpr uint32_t kMinBucketSize = 8;
constexpr uint32_t kMaxBuckets = 128;

struct Bucket {
  uint64_t position;  // of the string's first byte in the stream
  uint16_t offset;    // from the start of the record (its header) that holds it
};

uint32_t bucketSize(std::size_t strings) {
  const auto perBucket = static_cast<uint32_t>((strings + kMaxBuckets - 1) / kMaxBuckets);
  return std::max(kMinBucketSize, perBucket);
}

bool needsTwoBytes(const std::u16string& units) {
  return std::any_of(units.begin(), units.end(), [](char16_t unit) { return unit > 0xFF; });
}

void putUnits(BiffRecordWriter& out, const std::u16string& units, std::size_t from,
              std::size_t count, bool wide) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (wide) {
      out.u16(units[i]);
    } else {
      out.u8(static_cast<uint8_t>(units[i]));
    }
  }
}

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

// How many of the units from `from` on fit into room bytes. A character
// beyond the Basic Multilingual Plane is not cut in two: readers that decode
// each record's run on its own would see half a character.
std::size_t unitsThatFit(const std::u16string& units, std::size_t from, std::size_t room,
                         std::size_t unitSize) {
  std::size_t count = std::min(units.size() - from, room / unitSize);
  if (count > 0 && from + count < units.size() && isHighSurrogate(units[from + count - 1])) --count;
  return count;
}

// One string: its header (length and flags) and first character stay in
// one record; the characters that follow may run on into CONTINUE records,
// each of which begins with the flags byte again.
void writeString(BiffRecordWriter& out, const std::u16string& units, bool wide) {
  const std::size_t unitSize = wide ? 2 : 1;
  const uint8_t flags = wide ? 0x01 : 0x00;
  out.u16(static_cast<uint16_t>(units.size()));
  out.u8(flags);
  std::size_t done = 0;
  while (done < units.size()) {
    std::size_t count = unitsThatFit(units, done, out.room(), unitSize);
    if (count == 0) {
      out.end();
      out.begin(biff::kContinue);
      out.u8(flags);
      count = unitsThatFit(units, done, out.room(), unitSize);
    }
    putUnits(out, units, done, count, wide);
    done += count;
  }
}

}  // namespace

uint32_t SharedStringTableWriter::add(std::string_view text) {
  ++references_;
  // At most half the slots are taken, so every search ends soon.
  if (2 * (texts_.size() + 1) > slots_.size()) grow();
  const auto hash = static_cast<uint32_t>(std::hash<std::string_view>{}(text));
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const uint32_t slot = slots_[at];
    if (slot == 0) {
      texts_.push_back(text);
      hashes_.push_back(hash);
      slots_[at] = static_cast<uint32_t>(texts_.size());
      return static_cast<uint32_t>(texts_.size() - 1);
    }
    if (hashes_[slot - 1] == hash && texts_[slot - 1] == text) return slot - 1;
  }
}

void SharedStringTableWriter::grow() {
  slots_.assign(std::max<std::size_t>(1024, 2 * slots_.size()), 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    std::size_t at = hashes_[i] & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = static_cast<uint32_t>(i + 1);
  }
}

void SharedStringTableWriter::write(BiffRecordWriter& out) const {
  const uint32_t perBucket = bucketSize(texts_.size());
  std::vector<Bucket> buckets;
  std::u16string units;
  out.begin(biff::kSst);
  out.u32(references_);
  out.u32(static_cast<uint32_t>(texts_.size()));
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    units.clear();
    text::utf8ToUtf16(texts_[i], units);
    const bool wide = needsTwoBytes(units);
    // The header and the first character (both halves of a pair) together.
    const std::size_t firstCharacter =
        units.empty() ? 0
                      : (isHighSurrogate(units.front()) && units.size() > 1 ? 4 : (wide ? 2 : 1));
    const std::size_t header = 3 + firstCharacter;
    if (out.room() < header) {
      out.end();
      out.begin(biff::kContinue);
    }
    if (i % perBucket == 0) {
      buckets.push_back(
          {out.position(), static_cast<uint16_t>(out.position() - out.recordStart())});
    }
    writeString(out, units, wide);
  }
  out.end();

  out.begin(biff::kExtSst);
  out.u16(static_cast<uint16_t>(perBucket));
  for (const Bucket& bucket : buckets) {
    out.u32(static_cast<uint32_t>(bucket.position));
    out.u16(bucket.offset);
    out.u16(0);
  }
  out.end();
}

}  // namespace gt::sheet
