#pragma once

#include <string>

namespace gt {

// What a worksheet pass reads and writes of the main window.
class PassWindow {
 public:
  virtual ~PassWindow() = default;
  virtual bool separateFilesSelected() = 0;  // Option1
  virtual bool combinedFileSelected() = 0;   // Option2
  virtual void setProgressText(const std::string& text) = 0;
  virtual void refresh() = 0;
  // Lets pending window events run. May be called often; it decides itself
  // how often the event loop really runs.
  virtual void processEvents() = 0;
};

}  // namespace gt
