#pragma once

// A zip file written front to back in one pass, for packages whose parts are
// made while they are written. Each entry is packed with deflate at igzip's
// fastest level; its checksum and sizes follow its packed bytes (a data
// descriptor), so nothing is known or held ahead. A small entry known whole
// may instead be stored as it is, its checksum and sizes in its header. Once a file has more than
// a small file's bytes, the packing and writing move to a thread of their
// own, a few pieces behind the caller, so that making the parts and packing
// them take two cores. Every write is checked: any
// failure throws gt::Failure whose description begins with the failure prefix
// and names the reason (from the next call, or from finish at the latest),
// and the file is then unfinished (its owner removes it).

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gt::sheet {

class RawDeflater;

class ZipWriter {
 public:
  // The largest size or offset the classic zip fields hold; past it the
  // archive gets Zip64 fields for just the values that need them.
  static constexpr uint64_t kClassicLimit = 0xFFFFFFFF;

  // Creates or truncates the file at path. classicLimit lowers the point
  // where Zip64 fields begin, so that tests reach it with small archives.
  ZipWriter(const std::string& path, std::string failurePrefix,
            uint64_t classicLimit = kClassicLimit);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Adds a whole entry stored unpacked, with no data descriptor and no extra
  // field (as an OpenDocument package's first entry, the mimetype, must be).
  // No entry may be open.
  void storeEntry(std::string_view name, std::string_view bytes);
  // Starts the next entry; the one before must have ended.
  void beginEntry(std::string_view name);
  // Packs bytes into the current entry (a copy: the caller may reuse them).
  void write(std::string_view bytes);
  void endEntry();
  // A whole entry packed at once: a package part made in one piece.
  void packEntry(std::string_view name, std::string_view bytes);
  // Packed bytes made elsewhere (RawDeflater), with the checksum and size of
  // what they unpack to.
  struct PackedPiece {
    std::string bytes;
    uint32_t crc = 0;
    uint64_t size = 0;
  };
  // A whole entry of pieces packed beforehand, each ending on a byte
  // boundary (RawDeflater::endSegment) but the last, which ends the stream.
  // No entry may be open.
  void packedEntry(std::string_view name, std::vector<PackedPiece> pieces);
  // Writes the central directory and closes the file, which must then hold
  // every byte written. No entry may be open.
  void finish();

 private:
  // Hands work to the packing thread, waiting while it is this many pieces
  // behind; throws the failure it met, if any.
  void post(std::function<void()> work);
  // True while the file is small enough to be packed on the caller's thread;
  // counts bytes and starts the packing thread once they are more.
  bool packsInline(std::size_t bytes);
  // Runs work on the caller's thread, keeping its failure for later calls.
  template <class Work>
  void runInline(Work&& work);
  // Waits until the packing thread has done everything handed to it.
  void drain();
  void runPacker();
  void throwIfFailed();

  void doStoreEntry(const std::string& name, std::string_view bytes);
  void doBeginEntry(const std::string& name);
  void doWrite(std::string_view bytes);
  void doEndEntry();
  void doPackedEntry(const std::string& name, const std::vector<PackedPiece>& pieces);
  void writeLocalHeader(const std::string& name);
  void writeDataDescriptor();
  void doFinish();

  struct Entry {
    std::string name;
    uint64_t offset = 0;
    uint64_t packedSize = 0;
    uint64_t size = 0;
    uint32_t crc = 0;
    bool stored = false;  // unpacked, sizes in the local header
  };

  [[noreturn]] void fail(const std::string& reason) const;
  [[noreturn]] void failWithErrno(const std::string& what) const;
  void emit(const void* bytes, std::size_t count);
  void packInput(std::string_view bytes, bool last);
  bool needsZip64(const Entry& entry) const;
  void checkName(std::string_view name) const;
  void writeCentralEntry(const Entry& entry);
  void writeEndOfDirectory(uint64_t directoryOffset, uint64_t directorySize);

  std::string failurePrefix_;
  uint64_t classicLimit_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<RawDeflater> deflater_;
  bool entryOpen_ = false;
  std::vector<Entry> entries_;
  std::string record_;
  uint64_t written_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> work_;
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread packer_;
  std::size_t inlineBytes_ = 0;
};

}  // namespace gt::sheet
