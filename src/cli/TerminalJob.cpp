#include "cli/TerminalJob.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "job/OutputNames.h"

namespace gt::cli {
namespace {

// Why a folder cannot take results, as far as looking at it again tells.
std::string folderProblem(const std::string& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return std::strerror(errno);
  if (!S_ISDIR(status.st_mode)) return "it is not a folder";
  return "it could not be examined";
}

}  // namespace

Answer TerminalDialogs::messageBox(const std::string& text, Buttons buttons, Icon,
                                   const std::string&) {
  if (buttons == Buttons::YesNo) {
    terminal_.printBlock(text + "\r(answered Yes: no question is asked in batch mode)");
    return Answer::Yes;
  }
  failures_.add();
  if (text == kOutputFolderMissing && !outputFolder_.empty()) {
    terminal_.printBlock(text + "\r(the output folder '" + outputFolder_ +
                         "': " + folderProblem(outputFolder_) + ")");
    return Answer::Ok;
  }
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
