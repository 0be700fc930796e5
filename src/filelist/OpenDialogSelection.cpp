#include "filelist/OpenDialogSelection.h"

#include "core/PathHelpers.h"
#include "core/text/Utf8.h"

namespace gt {
namespace {

std::string folderWithoutTrailingSeparator(const std::string& path) {
  std::string folder = GetFolderPath(path);
  if (folder.size() > 1 && folder.back() == kNativeSeparator) {
    folder.pop_back();
  }
  return folder;
}

}  // namespace

std::size_t SelectionTextLength(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    return 0;
  }
  std::size_t length = text::characterCount(folderWithoutTrailingSeparator(paths.front()));
  for (const std::string& path : paths) {
    length += 1 + text::characterCount(GetFileName(path));
  }
  return length + 2;
}

bool SelectionFitsBuffer(const std::vector<std::string>& paths) {
  return SelectionTextLength(paths) <= kFileNameBufferLength;
}

}  // namespace gt
