#include "spreadsheet/io/ResultPlacement.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <QFile>
#include <QString>

#include "core/Failure.h"
#include "spreadsheet/io/FileNames.h"

namespace gt::sheet {
namespace {

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::string reasonOf(int error) {
  return std::strerror(error);
}

// Our own runs claim names in a folder one at a time: each holds this lock on
// the folder from looking at the target to renaming onto it, so that no
// other run's file can come between. A folder that takes no lock (some
// network file systems), or one whose lock a stopped run holds for longer
// than kLockWait, goes without; the checks below still hold there against
// all but a file made in the same instant.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > deadline) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    locked_ = true;
  }
  ~FolderLock() {
    if (fd_ < 0) return;
    // Let go first: the lock goes even where the close fails.
    if (locked_) ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  static constexpr auto kLockWait = std::chrono::seconds(5);
  int fd_;
  bool locked_ = false;
};

// Where a file system lacks renameat2's no-replace, a hard link takes the
// name only where none stands, and the temporary name is let go after.
bool fallsBackFromRename(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Gives the file at tempPath the name target where no file stands there.
// Returns 0 when done, EEXIST when a file stands there, otherwise errno.
int takeFreeName(const std::string& tempPath, const std::string& target) {
  if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (!fallsBackFromRename(errno)) return errno;
  if (::link(tempPath.c_str(), target.c_str()) == 0) {
    // The file now has its result name too: only our own temporary name goes.
    ::unlink(tempPath.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  // Neither no-replace rename nor hard links (FAT and the like): under the
  // folder lock, a plain rename where the name is still free.
  if (identityOf(target).exists) return EEXIST;
  return ::rename(tempPath.c_str(), target.c_str()) == 0 ? 0 : errno;
}

std::optional<timespec> markedStart;

}  // namespace

void markRunStart() {
  markedStart = fileClockNow();
}

std::optional<timespec> runStart() {
  return markedStart;
}

timespec fileClockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (result != 0 && error != EINVAL && error != EROFS) {
    throw Failure("The folder '" + folder + "' cannot be flushed to disk (" + reasonOf(error) +
                  "): the results saved in it may not survive a power cut.");
  }
}

void ResultsToTell::add(const std::string& path) {
  paths_.push_back(path);
  folders_.insert(folderOf(path));
}

bool ResultsToTell::due() const {
  return !paths_.empty() &&
         (!lastTold_ || std::chrono::steady_clock::now() - *lastTold_ >= interval_);
}

void ResultsToTell::tell(const std::function<void(const std::string& path)>& told) {
  lastTold_ = std::chrono::steady_clock::now();
  std::vector<std::string> paths = std::move(paths_);
  std::set<std::string> folders = std::move(folders_);
  paths_.clear();
  folders_.clear();
  for (const std::string& folder : folders) syncFolder(folder);
  for (const std::string& path : paths) told(path);
}

bool FileIdentity::sameFileAs(const FileIdentity& other) const {
  return exists && other.exists && device == other.device && inode == other.inode &&
         size == other.size && sameTime(modified, other.modified);
}

FileIdentity identityOf(const std::string& path) {
  struct stat status {};
  FileIdentity identity;
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) identity.unexamined = errno;
    return identity;
  }
  identity.exists = true;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  identity.modified = status.st_mtim;
  identity.changed = status.st_ctim;
  return identity;
}

void syncFile(const std::string& path, const std::string& failurePrefix) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int error = errno;
  if (fd >= 0) {
    error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
  }
  if (error != 0) {
    throw Failure(failurePrefix + "the finished file cannot be flushed to disk (" +
                  reasonOf(error) + ")");
  }
}

Placement placeFinishedFile(const std::string& tempPath, const std::string& target,
                            const FileIdentity& replaceable, EarlierFile earlier,
                            const std::string& failurePrefix) {
  const std::string folder = folderOf(target);
  {
    const FolderLock lock(folder);
    const FileIdentity now = identityOf(target);
    if (now.unexamined != 0) {
      throw Failure(failurePrefix + "the name cannot be looked at (" + reasonOf(now.unexamined) +
                    ")");
    }
    int error = 0;
    if (now.exists && !now.sameFileAs(replaceable)) return Placement::NameTaken;
    if (now.exists) {
      struct stat status {};
      const bool toTrash = earlier == EarlierFile::MoveToTrash &&
                           ::lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                           QFile::moveToTrash(QString::fromStdString(target));
      // In the trash the earlier file is safe; where it could not go there it
      // is replaced in one step.
      error = toTrash ? takeFreeName(tempPath, target)
                      : (::rename(tempPath.c_str(), target.c_str()) == 0 ? 0 : errno);
    } else {
      error = takeFreeName(tempPath, target);
    }
    if (error == EEXIST) return Placement::NameTaken;
    if (error != 0) {
      throw Failure(failurePrefix + "the finished file cannot replace it (" + reasonOf(error) +
                    ")");
    }
  }
  return Placement::Placed;
}

}  // namespace gt::sheet
