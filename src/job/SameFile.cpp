#include "job/SameFile.h"

#include <filesystem>
#include <system_error>

namespace gt {

bool isSameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error)) {
    const bool same = fs::equivalent(a, b, error);
    if (!error) return same;
  }
  error.clear();
  const fs::path canonicalA = fs::weakly_canonical(fs::absolute(a, error), error);
  if (error) return a == b;
  const fs::path canonicalB = fs::weakly_canonical(fs::absolute(b, error), error);
  if (error) return a == b;
  return canonicalA == canonicalB;
}

}  // namespace gt
