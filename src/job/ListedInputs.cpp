#include "job/ListedInputs.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace gt {
namespace {

using FileKey = std::pair<unsigned long long, unsigned long long>;

std::optional<FileKey> fileKey(const std::string& path) {
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileKey{static_cast<unsigned long long>(status.st_dev),
                 static_cast<unsigned long long>(status.st_ino)};
}

}  // namespace

std::string canonicalPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal().string() : canonical.string();
}

ListedInputs::ListedInputs(const std::vector<std::string>& files) : files_(files) {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (files_[i].empty()) continue;
    if (const auto key = fileKey(files_[i])) byDeviceAndInode_.emplace(*key, i);
    byCanonicalPath_.emplace(canonicalPath(files_[i]), i);
  }
}

bool ListedInputs::listedEarlier(std::size_t position) const {
  const std::string* first = find(files_.at(position));
  return first != nullptr && first != &files_[position];
}

const std::string* ListedInputs::find(const std::string& path) const {
  if (path.empty()) return nullptr;
  if (const auto key = fileKey(path)) {
    if (const auto found = byDeviceAndInode_.find(*key); found != byDeviceAndInode_.end()) {
      return &files_[found->second];
    }
  }
  if (const auto found = byCanonicalPath_.find(canonicalPath(path));
      found != byCanonicalPath_.end()) {
    return &files_[found->second];
  }
  return nullptr;
}

}  // namespace gt
