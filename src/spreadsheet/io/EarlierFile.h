#pragma once

namespace gt::sheet {

// What becomes of a file that a save replaces.
enum class EarlierFile {
  Overwrite,    // the new file takes its place
  MoveToTrash,  // it goes to the desktop's trash first, where there is one
};

}  // namespace gt::sheet
