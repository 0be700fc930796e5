#pragma once

// The temporary files and folders that the engine is writing at this moment.
// A program that must end at once (its window closed in the middle of a job,
// while a save runs) removes them first, so that nothing half-written stays
// behind. The outputs themselves are only ever replaced by a finished file.

#include <cstdio>
#include <functional>
#include <string>

namespace gt::sheet {

// Registers a path for as long as it lives.
class UnfinishedOutput {
 public:
  UnfinishedOutput() = default;
  explicit UnfinishedOutput(std::string path);
  ~UnfinishedOutput();
  UnfinishedOutput(const UnfinishedOutput&) = delete;
  UnfinishedOutput& operator=(const UnfinishedOutput&) = delete;

  // Registers a path now (a default-made one); an earlier path is released.
  void track(std::string path);
  // Makes the file or folder with make, which returns its path, and registers
  // it in one step that no clean-up can come between; once the clean-up has
  // run, throws gt::Failure instead of making anything, as the program is
  // ending.
  void create(const std::function<std::string()>& make);
  // The path is finished (renamed into place or removed): no longer tracked.
  void release();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Opens path for writing from its start, as fopen(path, "wb") does, except
// that a registered path is never made again: once the clean-up has removed
// it (the program is ending), the open fails instead. Every writer opens its
// file through this. Null with errno set on failure.
std::FILE* openForWriting(const std::string& path);

// Removes every registered file or folder tree, and refuses to make new
// ones from then on: the program ends next. Safe to call from any thread;
// failures are ignored.
void removeUnfinishedOutputs() noexcept;

}  // namespace gt::sheet
