#pragma once

#include <string>

namespace gt {

// True when two paths name the same file: the same file on disk when both
// exist, otherwise the same path once made absolute and free of links, "."
// and "..". Never throws.
bool isSameFile(const std::string& a, const std::string& b);

}  // namespace gt
