#include "core/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/Failure.h"

namespace gt {
namespace fs = std::filesystem;

namespace {

std::string temporaryRoot() {
  std::error_code error;
  fs::path root = fs::temp_directory_path(error);
  if (error) root = "/tmp";
  return root.string();
}

// A tree that a converter left with read-only folders cannot be emptied
// until the owner may write to them again.
void makeTreeWritable(const fs::path& root) noexcept {
  std::error_code error;
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
  for (auto it = fs::recursive_directory_iterator(
           root, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
}

}  // namespace

void removeTree(const std::string& path) noexcept {
  if (path.empty()) return;
  std::error_code error;
  fs::remove_all(path, error);
  if (!error) return;
  makeTreeWritable(path);
  fs::remove_all(path, error);
}

TempDir::TempDir(std::string_view prefix) {
  const std::string root = temporaryRoot();
  std::string pattern = root + "/" + std::string(prefix) + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    const int code = errno;
    throw Failure("Cannot create a temporary folder in '" + root + "': " + std::strerror(code));
  }
  path_ = buffer.data();
}

TempDir::~TempDir() {
  removeTree(path_);
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.clear();
}

std::string TempDir::file(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

}  // namespace gt
