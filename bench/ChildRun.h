#pragma once

// Runs a program as a child process, its standard output sent to /dev/null
// (and its standard error into a file, when one is named), and measures it
// through the child's own resource usage.

#include <string>
#include <vector>

namespace gt::bench {

struct ChildRun {
  int exitCode = -1;
  double seconds = 0;
  double cpuSeconds = 0;
  long peakKilobytes = 0;
};

// The program is looked up on PATH unless its name holds a '/'.
ChildRun runChild(const std::vector<std::string>& arguments, const std::string& errorFile = {});

}  // namespace gt::bench
