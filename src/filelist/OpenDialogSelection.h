#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gt {

// The open dialog returns its selection in a buffer of this many characters.
inline constexpr std::size_t kFileNameBufferLength = 260;
// The dialog's failure when the selection does not fit the buffer.
inline constexpr long kBufferTooSmall = 20476;

// The length of the selection's text as the dialog returns it: the folder
// (no trailing separator except for the root), one NUL and the name per
// file, and two terminating NULs.
std::size_t SelectionTextLength(const std::vector<std::string>& paths);

// True when the selection fits the dialog's buffer.
bool SelectionFitsBuffer(const std::vector<std::string>& paths);

}  // namespace gt
