#include "filelist/ListEntries.h"

namespace gt {

bool listContains(const std::vector<std::string>& entries, std::string_view text) {
  bool found = false;
  for (const std::string& entry : entries) {
    found = found || entry == text;
  }
  return found;
}

}  // namespace gt
