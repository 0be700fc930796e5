#pragma once

// Putting a finished file in place under a result's name, safely against
// other programs writing into the same folder at the same moment and against
// a power cut: the file is flushed to disk before it takes the name, a new
// name is taken only where no file stands (never over one made meanwhile),
// an existing file is replaced only while it is still the very file that
// was seen when the name was chosen, and the folder is flushed afterwards.

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>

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

// Renames the finished file at tempPath (in the target's folder) to target.
// replaceable is the file seen at target when its name was chosen (none:
// the name was free): it is replaced only while it is still that file;
// with MoveToTrash it goes to the desktop's trash first. Any other file at
// target stays and NameTaken is returned. The file is synced to disk first
// and the folder after. Throws gt::Failure (description begins with
// failurePrefix) naming the reason when the file cannot be placed.
Placement placeFinishedFile(const std::string& tempPath, const std::string& target,
                            const FileIdentity& replaceable, EarlierFile earlier,
                            const std::string& failurePrefix);

// A program that runs one job and ends (the batch command) marks when it
// started, first thing: a file changed since then may be another run's
// result, made while this one ran, and is never replaced. Without a mark
// (the window, which runs many jobs) each job's own start counts.
void markRunStart();
std::optional<timespec> runStart();

// The clock that file times come from, read now: a file changed after this
// moment never shows an earlier time.
timespec fileClockNow();

// Flushes a finished file's bytes to disk. Throws gt::Failure (description
// begins with failurePrefix) when the disk does not take them.
void syncFile(const std::string& path, const std::string& failurePrefix);

}  // namespace gt::sheet
