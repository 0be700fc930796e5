#include "spreadsheet/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "spreadsheet/OpenFailure.h"

namespace gt::sheet {
namespace {

constexpr zip_uint64_t kMinimumPartCap = 256ull * 1024 * 1024;
constexpr zip_uint64_t kExpansionRatio = 200;
constexpr std::size_t kPieceSize = 64 * 1024;

// The most a part may unpack to: zip bombs stop here whatever the header
// claims, since bytes are counted while they are unpacked.
zip_uint64_t partCap(zip_uint64_t compressedSize) {
  const zip_uint64_t scaled =
      compressedSize > UINT64_MAX / kExpansionRatio ? UINT64_MAX : compressedSize * kExpansionRatio;
  return std::max(kMinimumPartCap, scaled);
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
}

ZipArchive::~ZipArchive() {
  if (archive_ != nullptr) zip_discard(archive_);
}

std::optional<std::string> ZipArchive::find(std::string_view partName) const {
  const std::string name(partName);
  zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
  if (index < 0) index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  const char* stored = zip_get_name(archive_, static_cast<zip_uint64_t>(index), 0);
  if (stored == nullptr) return std::nullopt;
  return std::string(stored);
}

void ZipArchive::read(std::string_view partName,
                      const std::function<void(const char*, std::size_t)>& consume) const {
  const std::string name(partName);
  zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
  if (index < 0) index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) failDamaged(fileName_, "the part '" + name + "' is missing");
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
    failDamaged(fileName_, "the part '" + name + "' cannot be read");
  const zip_uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
  const zip_uint64_t cap = partCap(compressed);
  auto tooLarge = [&] {
    failOpen(fileName_, "the file is damaged or too large (the part '" + name +
                            "' unpacks to more than " + std::to_string(cap) + " bytes)");
  };
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > cap) tooLarge();
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
    failOpen(fileName_, "the file is encrypted (password protected)");
  std::unique_ptr<zip_file_t, FileCloser> file(
      zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
  if (!file) {
    failDamaged(fileName_, "the part '" + name + "' cannot be unpacked: " +
                               zip_error_strerror(zip_get_error(archive_)));
  }
  auto piece = std::make_unique<char[]>(kPieceSize);
  zip_uint64_t total = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), piece.get(), kPieceSize);
    if (got < 0) {
      failDamaged(fileName_, "the part '" + name + "' cannot be unpacked: " +
                                 zip_error_strerror(zip_file_get_error(file.get())));
    }
    if (got == 0) break;
    total += static_cast<zip_uint64_t>(got);
    if (total > cap) tooLarge();
    consume(piece.get(), static_cast<std::size_t>(got));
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
