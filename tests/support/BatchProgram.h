#pragma once

// Runs the real glyphtrawl-batch program as a user would, with its output
// captured and a time limit after which it is killed (a hang then fails the
// test instead of stopping the whole test run).

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// The program's path, for a test that starts it in a way of its own.
std::string batchProgram();

// The lines of a program's output.
std::vector<std::string> lines(const std::string& text);

// The user and group id of "nobody".
inline constexpr unsigned kNobodyId = 65534;

}  // namespace gt::test
