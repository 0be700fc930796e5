#pragma once

// Scratch files and folders that clean up after themselves.

#include <memory>
#include <string>
#include <string_view>

#include "core/TempDir.h"
#include "spreadsheet/io/EarlierFile.h"
#include "spreadsheet/io/ResultPlacement.h"
#include "spreadsheet/io/UnfinishedOutputs.h"

namespace gt::sheet {

// A new empty file with a unique hidden name beside a target, for writing a
// file that replaces the target only when complete. Removed when this ends
// unless it took the target's place. Its hidden name (OwnTempFiles.h) never
// looks like a workbook, and tells a later run when a program ended at once
// left it behind; making one first removes such leftovers in its folder.
class TempFileBeside {
 public:
  // Throws gt::Failure (description begins with failurePrefix) when the
  // folder takes no new file.
  TempFileBeside(const std::string& target, const std::string& failurePrefix);
  ~TempFileBeside();
  TempFileBeside(const TempFileBeside&) = delete;
  TempFileBeside& operator=(const TempFileBeside&) = delete;

  const std::string& path() const { return path_; }
  // Renames the file, synced to disk, over target (a read-only target too:
  // only the folder's rights count), and syncs the folder; afterwards
  // nothing is removed. With
  // MoveToTrash an earlier target goes to the trash first; where that fails
  // it is replaced.
  void replace(const std::string& target, const std::string& failurePrefix,
               EarlierFile earlier = EarlierFile::Overwrite);
  // As replace, but takes target's name only where no file stands or where
  // replaceable still does (placeFinishedFile), and leaves the folder's
  // sync to the caller; false, and nothing changed, when another file has
  // the name.
  bool claim(const std::string& target, const FileIdentity& replaceable,
             const std::string& failurePrefix, EarlierFile earlier);

 private:
  std::string path_;
  bool done_ = false;
  UnfinishedOutput unfinished_;
};

// A private folder in the system's temporary folder, removed with all it
// holds when this ends, and removed too when the program must end at once.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "glyphtrawl");

  const std::string& path() const { return folder_->path(); }
  std::string file(std::string_view name) const { return folder_->file(name); }

 private:
  // Released last: the folder is gone before the clean-up forgets it.
  UnfinishedOutput unfinished_;
  std::unique_ptr<TempDir> folder_;
};

}  // namespace gt::sheet
