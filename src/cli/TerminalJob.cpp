#include "cli/TerminalJob.h"

namespace gt::cli {

TerminalJobWindow::TerminalJobWindow(const BatchArguments& arguments,
                                     std::vector<std::string> files, Terminal& terminal)
    : ruleIndex_(arguments.ruleIndex),
      combined_(arguments.combined),
      saveToFolder_(arguments.outputFolder.has_value()),
      outputFolder_(arguments.outputFolder.value_or("")),
      files_(std::move(files)),
      terminal_(terminal) {}

std::string TerminalJobWindow::fileText(int position) {
  return files_.at(static_cast<std::size_t>(position - 1));
}

Answer TerminalDialogs::messageBox(const std::string& text, Buttons buttons, Icon,
                                   const std::string&) {
  if (text == "Done.") return Answer::Ok;
  if (buttons == Buttons::YesNo) {
    terminal_.printBlock(text + "\r(answered Yes: no question is asked in batch mode)");
    return Answer::Yes;
  }
  failures_.add();
  terminal_.printBlock(text);
  return Answer::Ok;
}

std::string TerminalDialogs::inputBox(const std::string&, const std::string&, const std::string&) {
  return parameter_.value_or("");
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
