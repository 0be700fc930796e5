#pragma once

#include "extract/PassProgress.h"

namespace gt {

// What a job shows while it runs: the progress bar's value and caption, the
// busy pointer, and the events it lets run.
class JobProgress : public PassProgress {
 public:
  virtual void setProgressValue(int value) = 0;  // 0..100
  virtual void setBusy(bool busy) = 0;           // the hourglass pointer, or the default one
};

}  // namespace gt
