#pragma once

#include <string>

#include "job/JobProgress.h"

namespace gt {

// The main window as a job sees it: the options a job is taken from, and its
// progress display.
class JobWindow : public JobProgress {
 public:
  virtual int ruleIndex() = 0;                     // Combo1's selected index, -1 for none
  virtual bool separateFilesSelected() = 0;        // Option1
  virtual bool combinedFileSelected() = 0;         // Option2
  virtual bool saveToFolderSelected() = 0;         // Option3
  virtual bool saveBesideSourceSelected() = 0;     // Option4
  virtual std::string outputFolderText() = 0;      // Text1
  virtual int fileCount() = 0;                     // the file list
  virtual std::string fileText(int position) = 0;  // 1-based
};

}  // namespace gt
