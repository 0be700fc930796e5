#include "job/ListedInputs.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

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

namespace {

// The folders resolved so far: each is resolved once a run (a link to a
// folder is taken as it stood then), so a path in it costs one lstat. A job
// of 1,000 files asks for some 3,000 paths, nearly all in two folders.
std::optional<std::filesystem::path> canonicalFolder(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::filesystem::path> resolved;
  const std::lock_guard lock(mutex);
  if (const auto found = resolved.find(folder.string()); found != resolved.end())
    return found->second;
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(folder, error);
  if (error) return std::nullopt;
  return resolved.emplace(folder.string(), std::move(canonical)).first->second;
}

}  // namespace

std::string canonicalPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  // A plain name (no link, or nothing yet) in a folder that exists is that
  // folder's resolved path and the name.
  const std::filesystem::path name = absolute.filename();
  if (!name.empty() && name != "." && name != "..") {
    struct stat status {};
    const bool plain =
        ::lstat(absolute.c_str(), &status) == 0 ? !S_ISLNK(status.st_mode) : errno == ENOENT;
    if (plain) {
      if (const std::optional<std::filesystem::path> folder =
              canonicalFolder(absolute.parent_path()))
        return (*folder / name).string();
    }
  }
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
