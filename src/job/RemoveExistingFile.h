#pragma once

#include <functional>
#include <string>

namespace gt {

// Deletes the file at path, also when it is read-only: a plain deletion
// first, and when that fails, the owner's write right is added to the file
// (and to its folder, for as long as the deletion takes) and the deletion is
// tried again. Lets window events run first. Never reports; the caller cannot
// tell whether a file was deleted.
void removeExistingFile(const std::string& path, const std::function<void()>& processEvents);

}  // namespace gt
