/*
 * Writes a zip file entry by entry and ends it with the central directory, Zip64 records being
 * added only where a size, offset or count passes the classic limits. An entry is stored whole
 * (storeEntry), deflated from streamed bytes (beginEntry, write, endEntry), or assembled from
 * pieces packed beforehand (packedEntry). Calls must not nest: an entry begins, takes bytes and
 * ends before the next starts, and finish comes last. Work runs on the calling thread until more
 * than 1 MiB of input has passed. After that a packer thread takes it from a short queue. A
 * failure on either side is kept in failure_ and rethrown by the next call.
 */
#include "spreadsheet/io/ZipWriter.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/Failure.h"
#include "spreadsheet/io/Deflate.h"
#include "spreadsheet/io/UnfinishedOutputs.h"

namespace gt::sheet {
namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kDataDescriptor = 0x08074b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kZip64End = 0x06064b50;
constexpr uint32_t kZip64Locator = 0x07064b50;
constexpr uint32_t kEnd = 0x06054b50;
constexpr uint16_t kZip64Extra = 0x0001;

constexpr uint16_t kVersionDeflate = 20;
constexpr uint16_t kVersionZip64 = 45;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kFlagUtf8Name = 0x0800;
constexpr uint16_t kMethodStore = 0;
constexpr uint16_t kMethodDeflate = 8;
// Every entry is dated 1980-01-01 00:00, the earliest date a zip holds, as
// office suites date the parts of their own packages: the same workbook
// gives the same bytes.
constexpr uint16_t kDosTime = 0;
constexpr uint16_t kDosDate = (1 << 5) | 1;
constexpr uint16_t kMaxClassicEntries = 0xFFFF;

// Little-endian, as every zip field is: 0x1234 is written as the byte 0x34, then 0x12.
void put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, uint32_t value) {
  put16(out, static_cast<uint16_t>(value & 0xFFFF));
  put16(out, static_cast<uint16_t>(value >> 16));
}

void put64(std::string& out, uint64_t value) {
  put32(out, static_cast<uint32_t>(value & 0xFFFFFFFF));
  put32(out, static_cast<uint32_t>(value >> 32));
}

// Any byte of 0x80 or more makes the entry set the UTF-8 name flag.
bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// One deflater serves every streamed entry; doBeginEntry resets it for each.
ZipWriter::ZipWriter(const std::string& path, std::string failurePrefix, uint64_t classicLimit)
    : failurePrefix_(std::move(failurePrefix)),
      classicLimit_(classicLimit),
      deflater_(std::make_unique<RawDeflater>()) {
  file_ = openForWriting(path);
  if (file_ == nullptr) failWithErrno("the file cannot be created");
}

// Queued work is dropped, not done, and join waits only for the item already running, so a
// half-written file can be left open here.
ZipWriter::~ZipWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    work_.clear();
  }
  changed_.notify_all();
  if (packer_.joinable()) packer_.join();
  // Only an unfinished file is still open here; its owner removes it.
  if (file_ != nullptr) std::fclose(file_);
}

void ZipWriter::fail(const std::string& reason) const {
  throw Failure(failurePrefix_ + reason);
}

// errno is read first, since building the message could change it.
void ZipWriter::failWithErrno(const std::string& what) const {
  const int error = errno;
  fail(what + " (" + (error != 0 ? std::strerror(error) : "unknown error") + ")");
}

// errno is cleared so a failed fwrite that sets none reports "unknown error", not a stale code;
// written_ is the offset that entries and the directory record.
void ZipWriter::emit(const void* bytes, std::size_t count) {
  if (count == 0) return;
  errno = 0;
  if (std::fwrite(bytes, 1, count, file_) != count) failWithErrno("writing the file failed");
  written_ += count;
}

namespace {

// How far the packing thread may fall behind, in pieces of sheet XML.
constexpr std::size_t kPiecesAhead = 8;
// A thread of its own pays off only for a file with more than this to pack;
// a job of many small files would otherwise start one per result.
constexpr std::size_t kBytesBeforeThread = std::size_t{1} << 20;

}  // namespace

// Items run strictly in queue order, one at a time, which keeps the bytes of the file in the order
// the caller asked for them.
void ZipWriter::runPacker() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !work_.empty(); });
      // The queue can be empty here only once stopping_ is set, and the destructor clears the
      // queue when it sets it.
      if (work_.empty()) return;
      work = std::move(work_.front());
      work_.pop_front();
      // busy_ lets drain tell a finished queue from one whose last item is still running.
      busy_ = true;
    }
    // After a failure the rest is not done: the file is unfinished anyway.
    if (!failure_) {
      try {
        work();
      } catch (...) {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
      }
    }
    {
      const std::lock_guard lock(mutex_);
      busy_ = false;
    }
    changed_.notify_all();
  }
}

void ZipWriter::throwIfFailed() {
  const std::lock_guard lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
}

// Blocks while 8 items wait, so the caller can run at most that far ahead of the packer and its
// copied bytes stay bounded.
void ZipWriter::post(std::function<void()> work) {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return failure_ || work_.size() < kPiecesAhead; });
    if (failure_) std::rethrow_exception(failure_);
    work_.push_back(std::move(work));
  }
  changed_.notify_all();
}

// The count includes names, so with 1 MiB as the threshold, the call that takes the running total
// past 1048576 bytes starts the thread and queues its own work. Every earlier item already ran on
// this thread, so the order holds. Once the thread exists every call queues, even one of zero
// bytes.
bool ZipWriter::packsInline(std::size_t bytes) {
  if (packer_.joinable()) return false;
  if (failure_) std::rethrow_exception(failure_);
  inlineBytes_ += bytes;
  if (inlineBytes_ <= kBytesBeforeThread) return true;
  packer_ = std::thread([this] { runPacker(); });
  return false;
}

// The failure is kept as well as thrown, so the next call through packsInline rethrows it and adds
// nothing after it.
template <class Work>
void ZipWriter::runInline(Work&& work) {
  try {
    std::forward<Work>(work)();
  } catch (...) {
    failure_ = std::current_exception();
    throw;
  }
}

// Without a packer everything already ran inline, and only a kept failure is left to report.
void ZipWriter::drain() {
  if (!packer_.joinable()) {
    throwIfFailed();
    return;
  }
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return work_.empty() && !busy_; });
  }
  throwIfFailed();
}

// The name length goes into a 16-bit field, so names over 65535 bytes, like empty ones, are
// refused; the message quotes at most 64 bytes.
void ZipWriter::checkName(std::string_view name) const {
  if (name.empty() || name.size() > std::numeric_limits<uint16_t>::max())
    fail("the entry name '" + std::string(name.substr(0, 64)) + "' cannot be stored");
}

void ZipWriter::packEntry(std::string_view name, std::string_view bytes) {
  beginEntry(name);
  write(bytes);
  endEntry();
}

// A stored entry's local header carries its sizes in 32-bit fields with no Zip64 field, so its
// content must fit the classic limit.
void ZipWriter::storeEntry(std::string_view name, std::string_view bytes) {
  if (entryOpen_) throw std::logic_error("a zip entry was stored inside another");
  checkName(name);
  if (bytes.size() > classicLimit_) fail("the entry '" + std::string(name) + "' is too large");
  if (packsInline(name.size() + bytes.size())) {
    return runInline([&] { doStoreEntry(std::string(name), bytes); });
  }
  // The queued work owns copies: the caller's views need not outlive this call.
  post([this, copy = std::string(name), content = std::string(bytes)] {
    doStoreEntry(copy, content);
  });
}

// The pieces move into shared ownership, so queuing the work copies none of their bytes.
void ZipWriter::packedEntry(std::string_view name, std::vector<PackedPiece> pieces) {
  if (entryOpen_) throw std::logic_error("a zip entry was stored inside another");
  checkName(name);
  std::size_t bytes = name.size();
  for (const PackedPiece& piece : pieces) bytes += piece.bytes.size();
  if (packsInline(bytes)) return runInline([&] { doPackedEntry(std::string(name), pieces); });
  auto held = std::make_shared<std::vector<PackedPiece>>(std::move(pieces));
  post([this, copy = std::string(name), held] { doPackedEntry(copy, *held); });
}

// entryOpen_ is kept on the caller's side, so misordered calls throw at once instead of on the
// packer thread.
void ZipWriter::beginEntry(std::string_view name) {
  if (entryOpen_) throw std::logic_error("a zip entry began inside another");
  checkName(name);
  entryOpen_ = true;
  if (packsInline(name.size())) return runInline([&] { doBeginEntry(std::string(name)); });
  post([this, copy = std::string(name)] { doBeginEntry(copy); });
}

void ZipWriter::write(std::string_view bytes) {
  if (!entryOpen_) throw std::logic_error("zip bytes written outside any entry");
  if (bytes.empty()) return;
  if (packsInline(bytes.size())) return runInline([&] { doWrite(bytes); });
  post([this, copy = std::string(bytes)] { doWrite(copy); });
}

void ZipWriter::endEntry() {
  if (!entryOpen_) throw std::logic_error("a zip entry ended that had not begun");
  entryOpen_ = false;
  if (packsInline(0)) return runInline([this] { doEndEntry(); });
  post([this] { doEndEntry(); });
}

// Inline, doFinish has already run or thrown; otherwise drain waits for it and rethrows any
// failure.
void ZipWriter::finish() {
  if (entryOpen_) throw std::logic_error("a zip file finished inside an entry");
  if (packsInline(0)) return runInline([this] { doFinish(); });
  post([this] { doFinish(); });
  drain();
}

// The checksum comes first because a stored entry's local header carries it, with both sizes
// equal.
void ZipWriter::doStoreEntry(const std::string& name, std::string_view bytes) {
  const uint32_t crc = crc32Of(0, bytes.data(), bytes.size());
  entries_.push_back(Entry{name, written_, bytes.size(), bytes.size(), crc, true});
  record_.clear();
  put32(record_, kLocalHeader);
  put16(record_, kVersionDeflate);
  put16(record_, isAscii(name) ? 0 : kFlagUtf8Name);
  put16(record_, kMethodStore);
  put16(record_, kDosTime);
  put16(record_, kDosDate);
  put32(record_, crc);
  put32(record_, static_cast<uint32_t>(bytes.size()));
  put32(record_, static_cast<uint32_t>(bytes.size()));
  put16(record_, static_cast<uint16_t>(name.size()));
  put16(record_, 0);  // no extra field
  record_ += name;
  emit(record_.data(), record_.size());
  emit(bytes.data(), bytes.size());
}

void ZipWriter::doBeginEntry(const std::string& name) {
  deflater_->reset();
  writeLocalHeader(name);
}

// Each piece carries its own CRC and unpacked size. crc32_combine joins them in order: from the
// starting 0 and size 0, the first piece's CRC becomes the entry's, and each later piece extends
// it by its length.
void ZipWriter::doPackedEntry(const std::string& name, const std::vector<PackedPiece>& pieces) {
  writeLocalHeader(name);
  Entry& entry = entries_.back();
  for (const PackedPiece& piece : pieces) {
    emit(piece.bytes.data(), piece.bytes.size());
    entry.packedSize += piece.bytes.size();
    entry.crc = static_cast<uint32_t>(
        crc32_combine(entry.crc, piece.crc, static_cast<z_off_t>(piece.size)));
    entry.size += piece.size;
  }
  writeDataDescriptor();
}

// The entry is recorded at the offset of its local header. Checksum and sizes are unknown yet, so
// they are written as zeros and the data descriptor flag says they follow the data.
void ZipWriter::writeLocalHeader(const std::string& name) {
  entries_.push_back(Entry{name, written_, 0, 0, 0, false});
  const uint16_t flags = isAscii(name) ? kFlagDataDescriptor : kFlagDataDescriptor | kFlagUtf8Name;
  record_.clear();
  put32(record_, kLocalHeader);
  put16(record_, kVersionDeflate);
  put16(record_, flags);
  put16(record_, kMethodDeflate);
  put16(record_, kDosTime);
  put16(record_, kDosDate);
  put32(record_, 0);  // checksum and sizes: in the data descriptor
  put32(record_, 0);
  put32(record_, 0);
  put16(record_, static_cast<uint16_t>(name.size()));
  put16(record_, 0);  // no extra field
  record_ += name;
  emit(record_.data(), record_.size());
}

// A Failure from emit passes unchanged; any other runtime_error from the deflater becomes a
// Failure with failurePrefix_.
void ZipWriter::packInput(std::string_view bytes, bool last) {
  try {
    deflater_->pack(bytes, last, [this](const unsigned char* packed, std::size_t count) {
      emit(packed, count);
      entries_.back().packedSize += count;
    });
  } catch (const Failure&) {
    throw;
  } catch (const std::runtime_error& refusal) {
    fail(refusal.what());
  }
}

void ZipWriter::doWrite(std::string_view bytes) {
  Entry& entry = entries_.back();
  entry.crc = crc32Of(entry.crc, bytes.data(), bytes.size());
  entry.size += bytes.size();
  packInput(bytes, false);
}

// Any one of the three over classicLimit_ makes the central entry ask for Zip64.
bool ZipWriter::needsZip64(const Entry& entry) const {
  return entry.size > classicLimit_ || entry.packedSize > classicLimit_ ||
         entry.offset > classicLimit_;
}

void ZipWriter::doEndEntry() {
  packInput({}, true);
  writeDataDescriptor();
}

// Follows the entry's data and carries the checksum and sizes its local header left as zeros.
void ZipWriter::writeDataDescriptor() {
  const Entry& entry = entries_.back();
  record_.clear();
  put32(record_, kDataDescriptor);
  put32(record_, entry.crc);
  // Sizes past the classic fields take eight bytes each, as in a Zip64 entry.
  if (entry.size > classicLimit_ || entry.packedSize > classicLimit_) {
    put64(record_, entry.packedSize);
    put64(record_, entry.size);
  } else {
    put32(record_, static_cast<uint32_t>(entry.packedSize));
    put32(record_, static_cast<uint32_t>(entry.size));
  }
  emit(record_.data(), record_.size());
}

// Each value over classicLimit_ is written as 0xFFFFFFFF in its classic field and in full in the
// Zip64 extra field.
void ZipWriter::writeCentralEntry(const Entry& entry) {
  const bool bigSize = entry.size > classicLimit_;
  const bool bigPacked = entry.packedSize > classicLimit_;
  const bool bigOffset = entry.offset > classicLimit_;
  // The Zip64 field holds only the values that overflow, in this order.
  std::string extra;
  if (bigSize) put64(extra, entry.size);
  if (bigPacked) put64(extra, entry.packedSize);
  if (bigOffset) put64(extra, entry.offset);
  const uint16_t version = needsZip64(entry) ? kVersionZip64 : kVersionDeflate;
  const uint16_t descriptor = entry.stored ? 0 : kFlagDataDescriptor;
  const uint16_t flags = isAscii(entry.name) ? descriptor : descriptor | kFlagUtf8Name;
  record_.clear();
  put32(record_, kCentralHeader);
  put16(record_, version);  // made by: MS-DOS attributes, as office suites write
  put16(record_, version);
  put16(record_, flags);
  put16(record_, entry.stored ? kMethodStore : kMethodDeflate);
  put16(record_, kDosTime);
  put16(record_, kDosDate);
  put32(record_, entry.crc);
  put32(record_, bigPacked ? 0xFFFFFFFF : static_cast<uint32_t>(entry.packedSize));
  put32(record_, bigSize ? 0xFFFFFFFF : static_cast<uint32_t>(entry.size));
  put16(record_, static_cast<uint16_t>(entry.name.size()));
  // The extra field adds 4 bytes for its id and length: with only the offset too large, extra
  // holds 8 bytes and this field says 12.
  put16(record_, static_cast<uint16_t>(extra.empty() ? 0 : extra.size() + 4));
  put16(record_, 0);  // comment
  put16(record_, 0);  // disk
  put16(record_, 0);  // internal attributes
  put32(record_, 0);  // external attributes
  put32(record_, bigOffset ? 0xFFFFFFFF : static_cast<uint32_t>(entry.offset));
  record_ += entry.name;
  if (!extra.empty()) {
    put16(record_, kZip64Extra);
    put16(record_, static_cast<uint16_t>(extra.size()));
    record_ += extra;
  }
  emit(record_.data(), record_.size());
}

// Zip64 end records are added when there are more than 65535 entries or the directory's offset or
// size passes classicLimit_. The classic record then holds only 0xFFFF and 0xFFFFFFFF markers in
// those fields.
void ZipWriter::writeEndOfDirectory(uint64_t directoryOffset, uint64_t directorySize) {
  const uint64_t count = entries_.size();
  const bool zip64 = count > kMaxClassicEntries || directoryOffset > classicLimit_ ||
                     directorySize > classicLimit_;
  record_.clear();
  if (zip64) {
    // written_ has not moved since the directory, so this is where the Zip64 end record starts,
    // and the locator points to it.
    const uint64_t zip64EndOffset = written_;
    put32(record_, kZip64End);
    // 44 = 2 + 2 + 4 + 4 + 8 + 8 + 8 + 8, the bytes of the fields that follow up to the locator.
    put64(record_, 44);  // the size of the rest of this record
    put16(record_, kVersionZip64);
    put16(record_, kVersionZip64);
    put32(record_, 0);  // this disk
    put32(record_, 0);  // the directory's disk
    put64(record_, count);
    put64(record_, count);
    put64(record_, directorySize);
    put64(record_, directoryOffset);
    put32(record_, kZip64Locator);
    put32(record_, 0);
    put64(record_, zip64EndOffset);
    put32(record_, 1);  // disks in all
  }
  const auto classicCount = static_cast<uint16_t>(zip64 ? 0xFFFF : count);
  put32(record_, kEnd);
  put16(record_, 0);
  put16(record_, 0);
  put16(record_, classicCount);
  put16(record_, classicCount);
  put32(record_, zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(directorySize));
  put32(record_, zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(directoryOffset));
  put16(record_, 0);  // comment
  emit(record_.data(), record_.size());
}

// The directory starts where the last entry ended, and its size is what writing it added to
// written_.
void ZipWriter::doFinish() {
  const uint64_t directoryOffset = written_;
  for (const Entry& entry : entries_) writeCentralEntry(entry);
  writeEndOfDirectory(directoryOffset, written_ - directoryOffset);
  errno = 0;
  if (std::fflush(file_) != 0) failWithErrno("writing the file failed");
  // A file system that took every write may still hold less than was
  // written (a quota, a network share).
  struct stat written {};
  if (fstat(fileno(file_), &written) != 0) failWithErrno("the written file cannot be checked");
  if (static_cast<uint64_t>(written.st_size) != written_) {
    fail("the written file holds " + std::to_string(written.st_size) + " of " +
         std::to_string(written_) + " bytes");
  }
  // file_ is cleared before fclose, so the destructor never closes the file a second time, even
  // when fclose fails.
  std::FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  if (std::fclose(file) != 0) failWithErrno("closing the file failed");
}

}  // namespace gt::sheet
