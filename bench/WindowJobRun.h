#pragma once

// One job of the real main window, driven as a user would: the workbooks are
// dropped on the list, the numbers rule, separate files and an output folder
// are chosen, and "Start Extracting" is clicked. Dialogs are scripted; the
// settings live in a temporary folder. Needs a QApplication.

#include <string>
#include <vector>

namespace gt::bench {

struct WindowRun {
  // Empty when the job ended with "Done." and nothing else was shown.
  std::string problem;
  // From the click on "Start Extracting" to the "Done." box.
  double seconds = 0;
  // Every thread of this process over the same span, and the window's
  // thread alone: what showing the job costs.
  double cpuSeconds = 0;
  double windowThreadCpuSeconds = 0;
  // The longest time the window's events waited during the job.
  double longestEventWaitMs = 0;
};

WindowRun runWindowJob(const std::vector<std::string>& inputs, const std::string& outputFolder);

}  // namespace gt::bench
