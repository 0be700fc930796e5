#include "spreadsheet/io/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "spreadsheet/io/Deflate.h"
#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {
namespace {

constexpr zip_uint64_t kMinimumPartCap = 256ull * 1024 * 1024;
constexpr zip_uint64_t kExpansionRatio = 200;
constexpr std::size_t kPieceSize = 64 * 1024;
// Parts that pack to this many bytes or more are unpacked on a second thread.
constexpr zip_uint64_t kOverlapThreshold = 256 * 1024;

// The most a part may unpack to: zip bombs stop here whatever the header
// claims, since bytes are counted while they are unpacked.
zip_uint64_t partCap(zip_uint64_t compressedSize) {
  const zip_uint64_t scaled =
      compressedSize > UINT64_MAX / kExpansionRatio ? UINT64_MAX : compressedSize * kExpansionRatio;
  return std::max(kMinimumPartCap, scaled);
}

[[noreturn]] void failTooLarge(const std::string& fileName, const std::string& partName,
                               zip_uint64_t cap) {
  failOpen(fileName, "the file is damaged or too large (the part '" + partName +
                         "' unpacks to more than " + std::to_string(cap) + " bytes)");
}

std::string zipReason(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// What a deflated part must unpack to, from its directory entry.
struct DeflatedPart {
  uint32_t crc = 0;
  std::optional<zip_uint64_t> size;
};

// Unpacks one opened part piece by piece, counting the bytes against the
// part's cap. A deflated part is opened as it is stored and unpacked here
// (with igzip, its checksum checked at its end); any other is unpacked by
// libzip.
class PartReader {
 public:
  PartReader(zip_file_t* file, const std::string& fileName, const std::string& partName,
             zip_uint64_t cap, std::optional<DeflatedPart> deflated)
      : file_(file), fileName_(fileName), partName_(partName), cap_(cap), deflated_(deflated) {
    if (deflated_) {
      inflater_ = std::make_unique<RawInflater>();
      packed_ = std::make_unique_for_overwrite<unsigned char[]>(kPieceSize);
    }
  }

  using Consumer = std::function<void(const char*, std::size_t)>;

  void readInTurn(const Consumer& consume) {
    auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
    while (const std::size_t got = next(piece.get())) consume(piece.get(), got);
  }

  // The unpacking runs ahead on a worker thread by at most a few pieces;
  // consume runs on this thread, in order. A failure on either side stops
  // both and is thrown here.
  void readOverlapped(const Consumer& consume) {
    Pieces pieces;
    std::thread unpacker([&] { unpackInto(pieces); });
    try {
      while (std::optional<Piece> piece = pieces.takeFull()) {
        consume(piece->data.get(), piece->size);
        pieces.giveBack(std::move(piece->data));
      }
    } catch (...) {
      pieces.stop();
      unpacker.join();
      throw;
    }
    unpacker.join();
    if (pieces.failure) std::rethrow_exception(pieces.failure);
  }

 private:
  struct Piece {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
  };

  // The hand-over between the unpacking thread and the parsing one.
  struct Pieces {
    static constexpr int kBuffers = 4;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Piece> full;
    std::vector<std::unique_ptr<char[]>> empty;
    bool finished = false;
    bool stopped = false;
    std::exception_ptr failure;

    Pieces() {
      for (int i = 0; i < kBuffers; ++i) empty.push_back(std::make_unique_for_overwrite<char[]>(kPieceSize));
    }
    // An empty buffer to fill; none once the reader stopped.
    std::unique_ptr<char[]> takeEmpty() {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return stopped || !empty.empty(); });
      if (stopped) return nullptr;
      auto buffer = std::move(empty.back());
      empty.pop_back();
      return buffer;
    }
    void putFull(Piece piece) {
      {
        const std::lock_guard lock(mutex);
        full.push_back(std::move(piece));
      }
      changed.notify_all();
    }
    // The next filled piece in order; none when the part is done.
    std::optional<Piece> takeFull() {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return finished || !full.empty(); });
      if (full.empty()) return std::nullopt;
      Piece piece = std::move(full.front());
      full.pop_front();
      return piece;
    }
    void giveBack(std::unique_ptr<char[]> buffer) {
      {
        const std::lock_guard lock(mutex);
        empty.push_back(std::move(buffer));
      }
      changed.notify_all();
    }
    void finish(std::exception_ptr error) {
      {
        const std::lock_guard lock(mutex);
        failure = std::move(error);
        finished = true;
      }
      changed.notify_all();
    }
    void stop() {
      {
        const std::lock_guard lock(mutex);
        stopped = true;
      }
      changed.notify_all();
    }
  };

  void unpackInto(Pieces& pieces) {
    std::exception_ptr failure;
    try {
      while (auto buffer = pieces.takeEmpty()) {
        const std::size_t got = next(buffer.get());
        if (got == 0) break;
        pieces.putFull(Piece{std::move(buffer), got});
      }
    } catch (...) {
      failure = std::current_exception();
    }
    pieces.finish(failure);
  }

  // Unpacks the next piece into buffer; 0 at the end of the part.
  std::size_t next(char* buffer) {
    const std::size_t got = deflated_ ? inflate(buffer) : readStored(file_, buffer, kPieceSize);
    total_ += got;
    if (total_ > cap_) failTooLarge(fileName_, partName_, cap_);
    return got;
  }

  std::size_t readStored(zip_file_t* file, void* buffer, std::size_t size) {
    const zip_int64_t got = zip_fread(file, buffer, size);
    if (got < 0) {
      failDamaged(fileName_, "the part '" + partName_ + "' cannot be unpacked: " +
                                 zip_error_strerror(zip_file_get_error(file)));
    }
    return static_cast<std::size_t>(got);
  }

  std::size_t inflate(char* buffer) {
    try {
      while (!inflater_->finished()) {
        if (inflater_->needsInput()) {
          const std::size_t packed = readStored(file_, packed_.get(), kPieceSize);
          if (packed == 0) damaged("its packed data ends before the part does");
          inflater_->give(packed_.get(), packed);
        }
        if (const std::size_t got = inflater_->unpack(buffer, kPieceSize)) return got;
      }
    } catch (const DamagedStream& reason) {
      damaged(reason.what());
    }
    if (inflater_->crc() != deflated_->crc) damaged("its checksum does not match");
    if (deflated_->size && *deflated_->size != total_)
      damaged("it unpacks to another size than its entry says");
    return 0;
  }

  [[noreturn]] void damaged(const std::string& reason) const {
    failDamaged(fileName_, "the part '" + partName_ + "' cannot be unpacked: " + reason);
  }

  zip_file_t* file_;
  const std::string& fileName_;
  const std::string& partName_;
  zip_uint64_t cap_;
  zip_uint64_t total_ = 0;
  std::optional<DeflatedPart> deflated_;
  std::unique_ptr<RawInflater> inflater_;
  std::unique_ptr<unsigned char[]> packed_;
};

// A part name as lookups compare it: backslashes as slashes, ASCII letters
// in lower case.
std::string normalisedPartName(std::string_view name) {
  std::string normalised(name);
  for (char& c : normalised) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return normalised;
}

}  // namespace

ZipArchive::ZipArchive(const std::string& path, std::string fileName)
    : fileName_(std::move(fileName)) {
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive_ == nullptr) {
    if (code == ZIP_ER_NOZIP) failDamaged(fileName_, "it is not a complete zip archive");
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
      failOpen(fileName_, "the file cannot be read (" + zipReason(code) + ")");
    failDamaged(fileName_, "zip archive: " + zipReason(code));
  }
  indexBackslashNames();
}

// Some writers store part names with backslashes (xl\worksheets\sheet1.xml);
// office suites find them under their names with slashes, in any case.
void ZipArchive::indexBackslashNames() {
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* stored = zip_get_name(archive_, index, 0);
    if (stored == nullptr || std::string_view(stored).find('\\') == std::string_view::npos)
      continue;
    backslashNames_.try_emplace(normalisedPartName(stored), index);
  }
}

ZipArchive::~ZipArchive() {
  if (archive_ != nullptr) zip_discard(archive_);
}

std::optional<zip_uint64_t> ZipArchive::locate(std::string_view partName) const {
  const std::string name(partName);
  zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
  if (index < 0) index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
  if (index >= 0) return static_cast<zip_uint64_t>(index);
  if (backslashNames_.empty()) return std::nullopt;
  const auto found = backslashNames_.find(normalisedPartName(partName));
  if (found == backslashNames_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> ZipArchive::find(std::string_view partName) const {
  const std::optional<zip_uint64_t> index = locate(partName);
  if (!index) return std::nullopt;
  const char* stored = zip_get_name(archive_, *index, 0);
  if (stored == nullptr) return std::nullopt;
  return std::string(stored);
}

void ZipArchive::read(std::string_view partName,
                      const std::function<void(const char*, std::size_t)>& consume) const {
  const std::string name(partName);
  const std::optional<zip_uint64_t> index = locate(partName);
  if (!index) failDamaged(fileName_, "the part '" + name + "' is missing");
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, *index, 0, &stat) != 0)
    failDamaged(fileName_, "the part '" + name + "' cannot be read");
  const zip_uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
  const zip_uint64_t cap = partCap(compressed);
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > cap) failTooLarge(fileName_, name, cap);
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
    failOpen(fileName_, "the file is encrypted (password protected)");
  std::optional<DeflatedPart> deflated;
  if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_DEFLATE &&
      (stat.valid & ZIP_STAT_CRC)) {
    deflated = DeflatedPart{stat.crc, std::nullopt};
    if (stat.valid & ZIP_STAT_SIZE) deflated->size = stat.size;
  }
  std::unique_ptr<zip_file_t, FileCloser> file(
      zip_fopen_index(archive_, *index, deflated ? ZIP_FL_COMPRESSED : 0));
  if (!file) {
    failDamaged(fileName_, "the part '" + name + "' cannot be unpacked: " +
                               zip_error_strerror(zip_get_error(archive_)));
  }
  // Large parts are unpacked on a second thread while this one parses, so
  // the two cores share the work of opening a big sheet.
  PartReader reader{file.get(), fileName_, name, cap, deflated};
  if (compressed >= kOverlapThreshold) {
    reader.readOverlapped(consume);
  } else {
    reader.readInTurn(consume);
  }
}

std::string ZipArchive::readSmall(std::string_view partName, std::size_t limit) const {
  std::string whole;
  read(partName, [&](const char* data, std::size_t size) {
    if (whole.size() + size > limit)
      failDamaged(fileName_, "the part '" + std::string(partName) + "' is larger than expected");
    whole.append(data, size);
  });
  return whole;
}

}  // namespace gt::sheet
