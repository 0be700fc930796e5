#pragma once

#include <string>
#include <vector>

namespace gt {

// The names in one folder ("." and ".." aside) in the order an NTFS index
// keeps them: by upper-cased characters, then by bytes. openError is the
// errno of a folder that could not be opened (no names then); complete is
// false when reading stopped part-way.
struct FolderEntry {
  std::string name;
  // False only when the directory entry itself says it is no folder (and no
  // link), so that a scan for subfolders need not examine it further.
  bool mayBeFolder = true;
};

struct FolderListing {
  std::vector<FolderEntry> entries;
  int openError = 0;
  bool complete = true;
};

FolderListing ListFolder(const std::string& folder);

// The order of FolderListing: true when a stands before b.
bool IndexOrderLess(const std::string& a, const std::string& b);

}  // namespace gt
