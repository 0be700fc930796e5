// Takes arbitrary paths apart with both separators and checks the relations
// the output names rely on: folder + file name give the path back, and the
// base name and extension rebuild it around their dot.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/PathHelpers.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

void checkPath(std::string_view path, char separator) {
  const std::string folder = gt::folderPathOf(path, separator);
  const std::string name = gt::fileNameOfPath(path, separator);
  require(folder + name == path);
  require(name.find(separator) == std::string::npos);

  const std::string base = gt::withoutExtension(path);
  const std::string extension = gt::extensionOfPath(path);
  if (base == path) {
    require(extension == path);
  } else {
    require(base + "." + extension == path);
  }

  const std::string normal = gt::tidySeparators(path, separator);
  require(normal.size() <= path.size() + 1);
  require(normal.empty() == path.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  checkPath(path, '/');
  checkPath(path, '\\');
  const std::string text(path);
  gt::pathExists(text);
  gt::isFolder(text);
  return 0;
}
