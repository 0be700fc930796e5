#pragma once

// Runs a program with an argument vector (no shell), its input from
// /dev/null and its output into a file, in a process group of its own so that
// the program and everything it started can be ended together.

#include <chrono>
#include <string>
#include <vector>

namespace gt::sheet {

struct ChildOutcome {
  bool started = false;   // false: the program could not be run at all
  int startError = 0;     // errno of the failed start
  bool timedOut = false;  // killed (with its whole group) at the time limit
  bool exited = false;    // ended by itself with exitStatus
  int exitStatus = 0;
  int signal = 0;  // the signal that ended it, when not exited
};

// Waits at most timeLimit; then kills the whole process group. Any process
// of the group still alive when the program ends is killed as well, so
// nothing it started outlives the call.
ChildOutcome runChild(const std::vector<std::string>& arguments, const std::string& outputFile,
                      std::chrono::milliseconds timeLimit);

}  // namespace gt::sheet
