#pragma once

// Readable labels of table rows as test names, which take letters, digits
// and underscores only.

#include <cctype>
#include <string>
#include <string_view>

namespace gt::test {

inline std::string testName(std::string_view label) {
  std::string name(label);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

}  // namespace gt::test
