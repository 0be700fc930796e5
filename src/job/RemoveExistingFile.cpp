#include "job/RemoveExistingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/PathHelpers.h"

namespace gt {
namespace {

bool addOwnerWrite(const std::string& path, mode_t& modeBefore) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  modeBefore = status.st_mode & 07777;
  if ((modeBefore & S_IWUSR) != 0) return false;
  return ::chmod(path.c_str(), modeBefore | S_IWUSR) == 0;
}

// The folder part of path, "." for a bare name.
std::string folderOf(const std::string& path) {
  std::string folder = GetFolderPath(path);
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace

void removeExistingFile(const std::string& path, const std::function<void()>& processEvents) {
  if (processEvents) processEvents();
  if (path.empty() || ::unlink(path.c_str()) == 0) return;

  mode_t fileMode = 0;
  addOwnerWrite(path, fileMode);
  if (::unlink(path.c_str()) == 0) return;

  // A folder without the owner's write right keeps its files; it gets the
  // right back only for this deletion, so the folder ends as it was.
  const std::string folder = folderOf(path);
  mode_t folderMode = 0;
  if (addOwnerWrite(folder, folderMode)) {
    ::unlink(path.c_str());
    ::chmod(folder.c_str(), folderMode);
  }
}

}  // namespace gt
