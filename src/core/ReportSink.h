#pragma once

#include <string>

namespace gt {

// Where error reports go: the window shows a modal "Application Error" box,
// the batch command line prints a block, tests record them.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void showReport(const std::string& message) = 0;
};

}  // namespace gt
