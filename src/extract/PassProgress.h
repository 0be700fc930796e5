#pragma once

#include <string>

namespace gt {

// What a worksheet pass shows while it runs, and the events it lets run.
class PassProgress {
 public:
  virtual ~PassProgress() = default;
  virtual void setProgressText(const std::string& text) = 0;
  virtual void refresh() = 0;
  // Lets pending window events run. May be called often; it decides itself
  // how often the event loop really runs.
  virtual void processEvents() = 0;
};

}  // namespace gt
