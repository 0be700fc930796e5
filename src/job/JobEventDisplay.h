#pragma once

// Shows the events of the files in list order, as the work on them produces
// them: at most one caption repainted every 50 ms (the latest; the one pending
// is set before anything else), and the window's events at least every 20 ms.

#include <chrono>
#include <functional>
#include <string>

#include "core/ErrorTrap.h"
#include "job/FileEvents.h"
#include "job/JobRun.h"

namespace gt {

class JobEventDisplay {
 public:
  JobEventDisplay(ErrorTrap& trap, JobRun& run)
      : trap_(trap), run_(run), progress_(run.services.progress) {}

  // Shows the events of one file until it is finished.
  void show(FileEvents& events);

  // Lets the window's events run while waiting for something else.
  void waitFor(const std::function<bool()>& done);

 private:
  using Clock = std::chrono::steady_clock;

  void showOne(FileEvent event);
  void flushCaption(bool now);
  void pump();

  ErrorTrap& trap_;
  JobRun& run_;
  JobProgress& progress_;
  std::string pendingCaption_;
  bool captionPending_ = false;
  bool refreshPending_ = false;
  Clock::time_point lastCaption_{};
  Clock::time_point lastPump_ = Clock::now();
};

}  // namespace gt
