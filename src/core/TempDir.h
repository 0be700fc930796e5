#pragma once

// A private temporary folder that is removed with everything in it when the
// object ends, so that no early return or failure leaves files behind.

#include <string>
#include <string_view>

namespace gt {

class TempDir {
 public:
  // Creates "<prefix>-XXXXXX" (owner-only access) in the system's temporary
  // folder (TMPDIR when set). Throws gt::Failure when it cannot be created.
  explicit TempDir(std::string_view prefix = "glyphtrawl");
  ~TempDir();
  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&&) = delete;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(std::string_view name) const;

 private:
  std::string path_;  // empty once moved from
};

// Removes a folder tree, also when parts of it lack the owner's write
// permission. Failures are ignored.
void removeTree(const std::string& path) noexcept;

}  // namespace gt
