#include "app/DialogReportSink.h"

namespace gt::app {

void DialogReportSink::showReport(const std::string& message) {
  dialogs_.messageBox(message, Buttons::Ok, Icon::Warning, "Application Error");
}

}  // namespace gt::app
