#pragma once

#include "core/Dialogs.h"
#include "core/ReportSink.h"

namespace gt::app {

// Error reports as the window shows them: a modal "Application Error" box with
// the warning icon and OK, through the window's dialogs.
class DialogReportSink : public ReportSink {
 public:
  explicit DialogReportSink(Dialogs& dialogs) : dialogs_(dialogs) {}
  void showReport(const std::string& message) override;

 private:
  Dialogs& dialogs_;
};

}  // namespace gt::app
