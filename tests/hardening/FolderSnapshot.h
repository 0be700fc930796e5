#pragma once

// Every file under a folder with its bytes and permission bits, to show that
// a run changed nothing of the user's.

#include <map>
#include <string>

namespace gt::hardening {

struct FileState {
  bool isFolder = false;
  unsigned permissions = 0;
  std::string bytes;
  bool operator==(const FileState&) const = default;
};

using FolderSnapshot = std::map<std::string, FileState>;  // by path relative to the folder

FolderSnapshot snapshotOf(const std::string& folder);

}  // namespace gt::hardening
