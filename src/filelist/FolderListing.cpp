#include "filelist/FolderListing.h"

#include <dirent.h>

#include <QChar>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/text/Utf8.h"

namespace gt {
namespace {

std::vector<char32_t> upperCodes(const std::string& name) {
  std::vector<char32_t> codes = text::codePointsOrBytes(name);
  for (char32_t& code : codes) {
    code = QChar::toUpper(code);
  }
  return codes;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool IndexOrderLess(const std::string& a, const std::string& b) {
  const std::vector<char32_t> upperA = upperCodes(a);
  const std::vector<char32_t> upperB = upperCodes(b);
  if (upperA != upperB) {
    return upperA < upperB;
  }
  return a < b;
}

FolderListing ListFolder(const std::string& folder) {
  FolderListing listing;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) {
    listing.openError = errno;
    return listing;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      listing.complete = errno == 0;
      break;
    }
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      const bool known = entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK;
      listing.entries.push_back({name, !known || entry->d_type == DT_DIR});
    }
  }
  std::sort(
      listing.entries.begin(), listing.entries.end(),
      [](const FolderEntry& a, const FolderEntry& b) { return IndexOrderLess(a.name, b.name); });
  return listing;
}

}  // namespace gt
