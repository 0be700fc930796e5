#pragma once

// The temporary files and folders that the engine is writing at this moment.
// A program that must end at once (its window closed in the middle of a job,
// while a save runs) removes them first, so that nothing half-written stays
// behind. The outputs themselves are only ever replaced by a finished file.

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
  // The path is finished (renamed into place or removed): no longer tracked.
  void release();

 private:
  std::string path_;
};

// Removes every registered file or folder tree. Safe to call from any
// thread; failures are ignored.
void removeUnfinishedOutputs() noexcept;

}  // namespace gt::sheet
