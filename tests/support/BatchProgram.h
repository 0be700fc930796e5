#pragma once

// Runs the real glyphtrawl-batch program as a user would, with its output
// captured and a time limit after which it is killed (a hang then fails the
// test instead of stopping the whole test run).

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/TestFolder.h"

namespace gt::test {

struct BatchCall {
  std::vector<std::string> arguments;
  std::string workingFolder;                       // empty: the test's own
  std::map<std::string, std::string> environment;  // set on top of the test's own
  std::chrono::seconds timeLimit{120};
  // Run as the unprivileged user "nobody" (only possible when the test runs
  // as root), so that permission bits apply to the program.
  bool asNobody = false;
  // What the program reads on its standard input (as `find ... | glyphtrawl-batch
  // --files-from -` gives it); nothing when not set.
  std::optional<std::string> standardInput;
};

struct BatchOutcome {
  int exitStatus = -1;  // -1 when killed or ended by a signal
  bool timedOut = false;
  std::string out;  // standard output: the saved results, one per line
  std::string err;  // standard error: the failure reports
};

BatchOutcome runBatch(const BatchCall& call);

// A run of the program left running while the test acts on it (signals it,
// traces it). Its standard input is a pipe that the test writes and closes;
// standard output and error go to files. Killed when dropped unfinished.
class StartedBatch {
 public:
  // With outputHeld, standard output is a pipe already full that nobody
  // reads: the run waits as soon as it prints its first result's path, its
  // other work held where it stands (out stays empty then).
  explicit StartedBatch(const std::vector<std::string>& arguments, bool outputHeld = false);
  ~StartedBatch();
  StartedBatch(const StartedBatch&) = delete;
  StartedBatch& operator=(const StartedBatch&) = delete;

  int pid() const { return pid_; }
  // Waits until the run waits for its standard input (it has started up);
  // false when it did not within the limit.
  bool waitUntilReading(std::chrono::seconds limit) const;
  // Writes text to its standard input and closes it.
  void finishInput(const std::string& text);

  struct Ending {
    int exitStatus = -1;  // -1 when ended by a signal or killed at the limit
    int signal = 0;       // the signal that ended it
    bool timedOut = false;
    std::string out;
    std::string err;
  };
  // Waits for it to end, killing it (and its process group) at the limit.
  Ending wait(std::chrono::seconds limit);

 private:
  TestFolder capture_;
  int pid_ = -1;
  int input_ = -1;
  int heldOutput_ = -1;  // the reading end of a held standard output
  bool ended_ = false;
};

// Waits for a child process to end; kills its process group at the limit.
// The wait status, or nothing when it had to be killed.
std::optional<int> waitWithLimit(int pid, std::chrono::steady_clock::time_point deadline);

// The program's path, for a test that starts it in a way of its own.
std::string batchProgram();

// The lines of a program's output.
std::vector<std::string> lines(const std::string& text);

// The user and group id of "nobody".
inline constexpr unsigned kNobodyId = 65534;

}  // namespace gt::test
