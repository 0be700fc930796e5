#pragma once

// A private folder tree for one test under the system's temporary folder,
// removed with everything in it when the test ends, also where the test took
// rights away. Paths inside it are given relative to it, "/" between names.

#include <string>
#include <string_view>
#include <vector>

#include "core/TempDir.h"

namespace gt::test {

class TestFolder {
 public:
  TestFolder();

  const std::string& path() const { return root_.path(); }
  std::string path(std::string_view relative) const;

  // Each makes the missing folders on the way.
  void makeFolder(std::string_view relative) const;
  void writeFile(std::string_view relative, std::string_view bytes = "x") const;

  void link(std::string_view relative, const std::string& target) const;
  void chmod(std::string_view relative, unsigned mode) const;

 private:
  TempDir root_{"gt-test"};
};

// The bytes of a file; empty when it cannot be read.
std::string readFile(const std::string& path);
// Writes the whole file, replacing it; throws when it cannot be written.
void writeFile(const std::string& path, std::string_view bytes);
// The names of the entries directly in a folder, sorted.
std::vector<std::string> entriesOf(const std::string& folder);

}  // namespace gt::test
