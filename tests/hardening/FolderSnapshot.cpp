#include "FolderSnapshot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace gt::hardening {

namespace fs = std::filesystem;

FolderSnapshot snapshotOf(const std::string& folder) {
  FolderSnapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    FileState state;
    state.isFolder = entry.is_directory();
    state.permissions = static_cast<unsigned>(entry.status().permissions());
    // A file the test made unreadable is compared by its permission bits.
    if (entry.is_regular_file() &&
        (entry.status().permissions() & fs::perms::owner_read) != fs::perms::none) {
      state.bytes = readFile(entry.path());
    }
    snapshot[fs::relative(entry.path(), folder).string()] = std::move(state);
  }
  return snapshot;
}

std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace gt::hardening
