#include "TestFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gt::test {
namespace fs = std::filesystem;

TestFolder::TestFolder() = default;

std::string TestFolder::path(std::string_view relative) const {
  return root_.file(relative);
}

void TestFolder::makeFolder(std::string_view relative) const {
  fs::create_directories(path(relative));
}

void TestFolder::writeFile(std::string_view relative, std::string_view bytes) const {
  const std::string file = path(relative);
  fs::create_directories(fs::path(file).parent_path());
  test::writeFile(file, bytes);
}

void TestFolder::link(std::string_view relative, const std::string& target) const {
  fs::create_symlink(target, path(relative));
}

void TestFolder::chmod(std::string_view relative, unsigned mode) const {
  if (::chmod(path(relative).c_str(), mode) != 0) {
    throw std::runtime_error("cannot change the rights of " + path(relative));
  }
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // A folder opens but cannot be read: the stream then holds nothing.
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace gt::test
