#include "FolderSnapshot.h"

#include <filesystem>

#include "support/TestFolder.h"

namespace gt::hardening {

namespace fs = std::filesystem;

FolderSnapshot snapshotOf(const std::string& folder) {
  FolderSnapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    FileState state;
    state.isFolder = entry.is_directory();
    state.permissions = static_cast<unsigned>(entry.status().permissions());
    // A file the test made unreadable is compared by its permission bits.
    if (entry.is_regular_file() &&
        (entry.status().permissions() & fs::perms::owner_read) != fs::perms::none) {
      state.bytes = test::readFile(entry.path());
    }
    snapshot[fs::relative(entry.path(), folder).string()] = std::move(state);
  }
  return snapshot;
}

}  // namespace gt::hardening
