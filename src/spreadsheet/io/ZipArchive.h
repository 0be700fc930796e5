#pragma once

// A zip file opened read-only, whose parts are read in pieces with a cap on
// how much any one part may unpack to.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace gt::sheet {

class ZipArchive {
 public:
  // fileName is named in failures.
  ZipArchive(const std::string& path, std::string fileName);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The part's exact name as stored (part names compare without regard to
  // case), or nothing.
  std::optional<std::string> find(std::string_view partName) const;
  bool has(std::string_view partName) const { return find(partName).has_value(); }

  // Feeds the unpacked part to consume, piece by piece. Throws when the part
  // is missing, damaged or unpacks to more than its cap.
  void read(std::string_view partName,
            const std::function<void(const char*, std::size_t)>& consume) const;
  // The whole part, for small parts; throws when larger than limit.
  std::string readSmall(std::string_view partName, std::size_t limit) const;

  const std::string& fileName() const { return fileName_; }

 private:
  struct zip* archive_ = nullptr;
  std::string fileName_;
};

}  // namespace gt::sheet
