#pragma once

// The test the file list makes of its own entries.

#include <string>
#include <string_view>
#include <vector>

namespace gt {

bool listContains(const std::vector<std::string>& entries, std::string_view text);

}  // namespace gt
