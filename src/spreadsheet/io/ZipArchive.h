#pragma once

// A zip file opened read-only, whose parts are read in pieces with a cap on
// how much any one part may unpack to.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct zip;

namespace gt::sheet {

class ZipArchive {
 public:
  // fileName is named in failures.
  ZipArchive(const std::string& path, std::string fileName);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The part's exact name as stored, or nothing. Part names compare without
  // regard to case, and a backslash in a stored name stands for a slash.
  std::optional<std::string> find(std::string_view partName) const;
  bool has(std::string_view partName) const { return find(partName).has_value(); }

  // Feeds the unpacked part (found as find finds it) to consume, piece by
  // piece. Throws when the part is missing, damaged or unpacks to more than
  // its cap.
  void read(std::string_view partName,
            const std::function<void(const char*, std::size_t)>& consume) const;
  // The whole part, for small parts; throws when larger than limit.
  std::string readSmall(std::string_view partName, std::size_t limit) const;

  const std::string& fileName() const { return fileName_; }

 private:
  // The index of the part find finds.
  std::optional<uint64_t> locate(std::string_view partName) const;
  void indexBackslashNames();

  struct zip* archive_ = nullptr;
  std::string fileName_;
  // Stored names that hold a backslash, by their name as lookups compare it
  // (backslashes as slashes, in lower case).
  std::unordered_map<std::string, uint64_t> backslashNames_;
};

}  // namespace gt::sheet
