#pragma once

#include <string>

#include "extract/PassWindow.h"

namespace gt {

// What the extraction job reads and writes of the main window.
class JobWindow : public PassWindow {
 public:
  virtual int ruleIndex() = 0;                     // Combo1's selected index, -1 for none
  virtual bool saveToFolderSelected() = 0;         // Option3
  virtual bool saveBesideSourceSelected() = 0;     // Option4
  virtual std::string outputFolderText() = 0;      // Text1
  virtual int fileCount() = 0;                     // the file list
  virtual std::string fileText(int position) = 0;  // 1-based
  virtual void setProgressValue(int value) = 0;    // 0..100
  virtual void setBusy(bool busy) = 0;             // the hourglass pointer, or the default one
};

}  // namespace gt
