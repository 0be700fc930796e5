#pragma once

// A real folder tree under the system's temporary folder, removed at the end
// (permissions restored first, so that unreadable folders go too).

#include <string>

namespace gt::test {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  // Paths are relative to the root, with "/" between names.
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }
  void folder(const std::string& relative) const;
  void file(const std::string& relative, const std::string& contents = "x") const;
  void link(const std::string& relative, const std::string& target) const;
  void chmod(const std::string& relative, unsigned mode) const;

 private:
  std::string root_;
};

}  // namespace gt::test
