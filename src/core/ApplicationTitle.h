#pragma once

#include <string>
#include <string_view>

namespace gt {

inline constexpr std::size_t kApplicationTitleLimit = 40;

// The product name shortened at word boundaries to at most 40 characters:
// while too long, everything from its last space on goes. A name that is too
// long and has no space left is cut at 40 characters instead.
std::string shortenToApplicationTitle(std::string_view productName);

// The caption of every message box and prompt that names no title of its own.
const std::string& applicationTitle();

}  // namespace gt
