#include "spreadsheet/io/TempFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Failure.h"
#include "spreadsheet/io/FileNames.h"
#include "spreadsheet/io/OwnTempFiles.h"

namespace gt::sheet {

TempFileBeside::TempFileBeside(const std::string& target, const std::string& failurePrefix) {
  // What runs ended at once left in this folder goes before we add to it.
  removeOrphanedTempFilesOnce(folderOf(target));
  // Made and registered in one step, so a program ending at once never
  // leaves a file behind that it did not know of.
  unfinished_.create([&] {
    std::string pattern = tempFilePatternBeside(target);
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
      throw Failure(failurePrefix + "the folder '" + folderOf(target) + "' takes no new file (" +
                    std::strerror(errno) + ")");
    }
    // mkstemp makes the file private; the saved workbook gets the usual rights.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, static_cast<mode_t>(0666 & ~mask));
    close(fd);
    return pattern;
  });
  path_ = unfinished_.path();
}

TempFileBeside::~TempFileBeside() {
  if (done_) return;
  // Only ever our own temporary file, never renamed into place. A removal
  // that fails once (a passing fault) is tried again; one that keeps
  // failing leaves it to the next run's clean-up of orphans.
  if (std::remove(path_.c_str()) != 0 && errno != ENOENT) std::remove(path_.c_str());
}

void TempFileBeside::replace(const std::string& target, const std::string& failurePrefix,
                             EarlierFile earlier) {
  // Whatever stands at target now is what this save replaces.
  if (!claim(target, identityOf(target), failurePrefix, earlier)) {
    throw Failure(failurePrefix + "another program made a file of that name meanwhile");
  }
  syncFolder(folderOf(target));
}

bool TempFileBeside::claim(const std::string& target, const FileIdentity& replaceable,
                           const std::string& failurePrefix, EarlierFile earlier) {
  if (placeFinishedFile(path_, target, replaceable, earlier, failurePrefix) ==
      Placement::NameTaken) {
    return false;
  }
  done_ = true;
  unfinished_.release();
  return true;
}

TempFolder::TempFolder(std::string_view prefix) {
  unfinished_.create([&] {
    folder_ = std::make_unique<TempDir>(prefix);
    return folder_->path();
  });
}

}  // namespace gt::sheet
