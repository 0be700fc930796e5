#pragma once

// The window, the dialogs and the report sink of a job run from the terminal.
// No question is ever asked: the running-instance warning counts as "Yes",
// the parameter prompt is answered by --param or counts as cancelled.

#include <optional>
#include <string>
#include <vector>

#include "cli/BatchArguments.h"
#include "cli/Terminal.h"
#include "core/Dialogs.h"
#include "core/ReportSink.h"
#include "job/JobWindow.h"

namespace gt::cli {

class TerminalJobWindow : public JobWindow {
 public:
  TerminalJobWindow(const BatchArguments& arguments, std::vector<std::string> files,
                    Terminal& terminal);

  bool separateFilesSelected() override { return !combined_; }
  bool combinedFileSelected() override { return combined_; }
  void setProgressText(const std::string& text) override { terminal_.setProgressText(text); }
  void refresh() override {}
  void processEvents() override {}
  int ruleIndex() override { return ruleIndex_; }
  bool saveToFolderSelected() override { return saveToFolder_; }
  bool saveBesideSourceSelected() override { return !saveToFolder_; }
  std::string outputFolderText() override { return outputFolder_; }
  int fileCount() override { return static_cast<int>(files_.size()); }
  std::string fileText(int position) override;
  void setProgressValue(int value) override { terminal_.setProgressValue(value); }
  void setBusy(bool) override {}

 private:
  int ruleIndex_;
  bool combined_;
  bool saveToFolder_;
  std::string outputFolder_;
  std::vector<std::string> files_;
  Terminal& terminal_;
};

// Counts every failure it is told of: a report, or a message other than the
// closing "Done." and the running-instance warning.
class FailureCount {
 public:
  void add() { ++count_; }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

class TerminalDialogs : public Dialogs {
 public:
  TerminalDialogs(std::optional<std::string> parameter, Terminal& terminal, FailureCount& failures)
      : parameter_(std::move(parameter)), terminal_(terminal), failures_(failures) {}

  Answer messageBox(const std::string& text, Buttons buttons, Icon icon,
                    const std::string& title) override;
  std::string inputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultAnswer) override;

 private:
  std::optional<std::string> parameter_;
  Terminal& terminal_;
  FailureCount& failures_;
};

class TerminalReportSink : public ReportSink {
 public:
  TerminalReportSink(Terminal& terminal, FailureCount& failures)
      : terminal_(terminal), failures_(failures) {}

  void showReport(const std::string& message) override;

 private:
  Terminal& terminal_;
  FailureCount& failures_;
};

}  // namespace gt::cli
