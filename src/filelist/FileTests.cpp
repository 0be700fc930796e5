#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "core/PathHelpers.h"
#include "core/text/Utf8.h"
#include "filelist/FolderScan.h"

namespace gt {
namespace {

using namespace attribute;

bool isUnsafeCode(char32_t code) {
  return code < 32 || (code >= 127 && code <= 159) || code == U'?';
}

// The last name of the path, trailing separators aside.
std::string lastName(std::string path) {
  while (path.size() > 1 && path.back() == kNativeSeparator) {
    path.pop_back();
  }
  return fileNameOfPath(path);
}

}  // namespace

bool HasUnsafeCharacters(std::string_view name) {
  if (!text::isValidUtf8(name)) {
    return true;
  }
  const std::vector<char32_t> codes = text::codePointsOrBytes(name);
  return std::any_of(codes.begin(), codes.end(), isUnsafeCode);
}

bool IsOpenableFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

int FileAttributes(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    return -1;
  }
  int attributes = S_ISLNK(link.st_mode) ? kReparsePoint : 0;
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    target = link;  // a dangling link answers for itself
  }
  if (S_ISDIR(target.st_mode)) {
    attributes |= kDirectory;
  } else if (S_ISREG(target.st_mode)) {
    attributes |= kArchive;
  }
  // Read-only is a property of the file, as on the platform the rule comes
  // from, so the owner's write bit decides, not who asks.
  if ((target.st_mode & S_IWUSR) == 0) {
    attributes |= kReadOnly;
  }
  if (lastName(path).starts_with('.')) {
    attributes |= kHidden;
  }
  return attributes;
}

}  // namespace gt
