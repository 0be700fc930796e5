#include "TempTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace gt::test {

TempTree::TempTree() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gt-filelist-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  root_ = buffer.data();
}

TempTree::~TempTree() {
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(
           root_, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (!it->is_symlink()) {
      ::chmod(it->path().c_str(), 0755);
    }
  }
  // A second pass reaches folders that were unreadable during the first.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (!it->is_symlink()) {
      ::chmod(it->path().c_str(), 0755);
    }
  }
  std::filesystem::remove_all(root_, ignored);
}

void TempTree::folder(const std::string& relative) const {
  std::filesystem::create_directories(path(relative));
}

void TempTree::file(const std::string& relative, const std::string& contents) const {
  std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
  std::ofstream(path(relative), std::ios::binary) << contents;
}

void TempTree::link(const std::string& relative, const std::string& target) const {
  std::filesystem::create_symlink(target, path(relative));
}

void TempTree::chmod(const std::string& relative, unsigned mode) const {
  ::chmod(path(relative).c_str(), mode);
}

}  // namespace gt::test
