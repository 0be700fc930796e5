#pragma once

// The error reports a test provoked, in order, instead of report windows.

#include <string>
#include <vector>

#include "core/ReportSink.h"

namespace gt::test {

class RecordedReports : public ReportSink {
 public:
  void showReport(const std::string& message) override { reports.push_back(message); }

  std::vector<std::string> reports;
};

}  // namespace gt::test
