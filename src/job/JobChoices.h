#pragma once

// What the user chose for a job, taken from the window once when the job
// starts, so that a change in the window during the job cannot mix two modes
// within one job.

#include <string>
#include <vector>

#include "extract/PassWindow.h"
#include "job/JobWindow.h"

namespace gt {

struct JobChoices {
  int ruleIndex = -1;
  // Exactly one of the two is true. Separate files unless only the combined
  // file is selected.
  bool separateFiles = true;
  bool combinedFile = false;
  // Into the folder text, or beside each input. Beside the input unless the
  // folder is selected, since without a folder no name can be formed.
  bool saveToFolder = false;
  bool saveBesideSource = true;
  std::string folderText;
  std::vector<std::string> files;

  static JobChoices takeFrom(JobWindow& window);
};

// The window as the worksheet passes see it during a job: the output mode as
// the job took it, progress and events passed on to the real window.
class FrozenPassWindow : public PassWindow {
 public:
  FrozenPassWindow(JobWindow& window, const JobChoices& choices)
      : window_(window),
        separateFiles_(choices.separateFiles),
        combinedFile_(choices.combinedFile) {}

  bool separateFilesSelected() override { return separateFiles_; }
  bool combinedFileSelected() override { return combinedFile_; }
  void setProgressText(const std::string& text) override { window_.setProgressText(text); }
  void refresh() override { window_.refresh(); }
  void processEvents() override { window_.processEvents(); }

 private:
  JobWindow& window_;
  bool separateFiles_;
  bool combinedFile_;
};

}  // namespace gt
