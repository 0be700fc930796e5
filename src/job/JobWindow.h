#pragma once

#include <string>

#include "job/JobProgress.h"
#include "job/OptionsView.h"

namespace gt {

// The main window as a job sees it: the options and the file list a job is
// taken from, and the progress display it shows.
class JobWindow : public JobProgress, public OptionsView {
 public:
  virtual int fileCount() const = 0;
  virtual std::string fileText(int position) const = 0;  // 1-based
};

}  // namespace gt
