#include "cli/TerminalJob.h"

namespace gt::cli {

Answer TerminalDialogs::messageBox(const std::string& text, Buttons buttons, Icon,
                                   const std::string&) {
  if (buttons == Buttons::YesNo) {
    terminal_.printBlock(text + "\r(answered Yes: no question is asked in batch mode)");
    return Answer::Yes;
  }
  failures_.add();
  terminal_.printBlock(text);
  return Answer::Ok;
}

// Not reached: the request brings the parameter. Asked all the same, the
// question counts as cancelled.
std::optional<std::string> TerminalDialogs::inputBox(const std::string&, const std::string&,
                                                     const std::string&) {
  return std::nullopt;
}

void TerminalReportSink::showReport(const std::string& message) {
  failures_.add();
  // A report of a worksheet pass names the cell, not the file: the header
  // says which file the job was working on.
  const std::string& working = terminal_.progressText();
  terminal_.printBlock(
      (working.empty() ? "Application Error" : "Application Error (" + working + ")") + "\r" +
      message);
}

}  // namespace gt::cli
