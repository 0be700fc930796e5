#include "spreadsheet/io/TempFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QFile>
#include <QString>

#include "core/Failure.h"
#include "spreadsheet/io/FileNames.h"

namespace gt::sheet {

TempFileBeside::TempFileBeside(const std::string& target, const std::string& failurePrefix) {
  // Made and registered in one step, so a program ending at once never
  // leaves a file behind that it did not know of.
  unfinished_.create([&] {
    // A dot name keeps the half-written file out of folder listings.
    std::string pattern = folderOf(target) + "/." + fileNameOf(target) + ".glyphtrawl-XXXXXX";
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
  if (!done_) std::remove(path_.c_str());
}

void TempFileBeside::replace(const std::string& target, const std::string& failurePrefix,
                             EarlierFile earlier) {
  struct stat existing {};
  if (earlier == EarlierFile::MoveToTrash && ::lstat(target.c_str(), &existing) == 0 &&
      S_ISREG(existing.st_mode)) {
    QFile::moveToTrash(QString::fromStdString(target));
  }
  if (std::rename(path_.c_str(), target.c_str()) != 0) {
    throw Failure(failurePrefix + "the finished file cannot replace it (" + std::strerror(errno) +
                  ")");
  }
  done_ = true;
  unfinished_.release();
}

TempFolder::TempFolder(std::string_view prefix) {
  unfinished_.create([&] {
    folder_ = std::make_unique<TempDir>(prefix);
    return folder_->path();
  });
}

}  // namespace gt::sheet
