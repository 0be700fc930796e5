#pragma once

// Putting a finished file in place under a result's name, safely against
// other programs writing into the same folder at the same moment and against
// a power cut: the file is flushed to disk before it takes the name, a new
// name is taken only where no file stands (never over one made meanwhile),
// an existing file is replaced only while it is still the very file that
// was seen when the name was chosen, and the folder is flushed afterwards.

#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "spreadsheet/io/EarlierFile.h"

namespace gt::sheet {

// Which file stands at a path: device, inode, size and modification time;
// nothing when no file (or folder) stands there.
struct FileIdentity {
  bool exists = false;
  int unexamined = 0;  // the errno when the path could not be looked at
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};  // when its inode last changed (a rename into place too)

  bool sameFileAs(const FileIdentity& other) const;
};

// The identity of whatever stands at path (a link itself, not its target).
FileIdentity identityOf(const std::string& path);

enum class Placement {
  Placed,     // the file now stands at the target
  NameTaken,  // another file took the name: try the next one
};

// Renames the finished file at tempPath (in the target's folder, already
// synced to disk by syncFile) to target. replaceable is the file seen at
// target when its name was chosen (none: the name was free): it is replaced
// only while it is still that file; with MoveToTrash it goes to the
// desktop's trash first. Any other file at target stays and NameTaken is
// returned. The folder is not synced: syncFolder does that, once for many
// files. Throws gt::Failure (description begins with failurePrefix) naming
// the reason when the file cannot be placed.
Placement placeFinishedFile(const std::string& tempPath, const std::string& target,
                            const FileIdentity& replaceable, EarlierFile earlier,
                            const std::string& failurePrefix);

// A program that runs one job and ends (the batch command) marks when it
// started, first thing: a file changed since then may be another run's
// result, made while this one ran, and is never replaced. Without a mark
// (the window, which runs many jobs) each job's own start counts.
void markRunStart();
std::optional<timespec> runStart();

// The time now, as file times give it. A file changed before this moment
// shows an earlier time (file times are of the coarse clock, at most one
// tick behind it); one changed within the next tick may too.
timespec fileClockNow();

// Flushes a finished file's bytes to disk. Throws gt::Failure (description
// begins with failurePrefix) when the disk does not take them.
void syncFile(const std::string& path, const std::string& failurePrefix);

// Flushes a folder's names to disk, so that files renamed into it keep their
// names after a power cut. Throws gt::Failure naming the folder when the
// disk does not take them; a folder that cannot be opened for it, or a file
// system that cannot sync folders, is left to the system.
void syncFolder(const std::string& folder);

// Results put in place, told (a path printed) only once their folders are
// synced, so that a told result survives a power cut. Syncing a folder per
// result would cost a flush of the disk for each small file: the folders
// are synced, and the results told, for the first result and then at most
// once per interval, and at the end.
class ResultsToTell {
 public:
  explicit ResultsToTell(std::chrono::milliseconds interval) : interval_(interval) {}

  void add(const std::string& path);
  // Whether the results added should be told now.
  bool due() const;
  // Syncs each folder once, then tells each result in order. Throws as
  // syncFolder does; the results of the folder that failed are not told.
  void tell(const std::function<void(const std::string& path)>& told);

 private:
  std::chrono::milliseconds interval_;
  std::vector<std::string> paths_;
  std::set<std::string> folders_;
  std::optional<std::chrono::steady_clock::time_point> lastTold_;
};

}  // namespace gt::sheet
