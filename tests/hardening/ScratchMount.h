#pragma once

// A small tmpfs mounted over a folder for the length of a test, to make a
// disk that is full or read-only. Only the superuser can mount; where that
// fails the test is skipped.

#include <string>

namespace gt::hardening {

class ScratchMount {
 public:
  // Mounts a tmpfs of sizeInBytes over folder (which must exist).
  ScratchMount(std::string folder, std::size_t sizeInBytes);
  ~ScratchMount();
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool mounted() const { return mounted_; }
  // Why it is not mounted, for the skip message.
  const std::string& problem() const { return problem_; }

  bool remountReadOnly();
  // Writes a filler file until the file system takes no more bytes.
  void fillUp();

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string problem_;
};

}  // namespace gt::hardening
