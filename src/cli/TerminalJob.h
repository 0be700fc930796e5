#pragma once

// The progress display, the dialogs and the report sink of a job run from
// the terminal. No question is ever asked: the running-instance warning
// counts as "Yes", the parameter prompt is answered by --param (checked
// before the job starts) or counts as cancelled.

#include <optional>
#include <string>
#include <vector>

#include "cli/Terminal.h"
#include "core/Dialogs.h"
#include "core/ReportSink.h"
#include "job/JobProgress.h"

namespace gt::cli {

// The progress display of a job: the progress line on standard error.
class TerminalProgress : public JobProgress {
 public:
  explicit TerminalProgress(Terminal& terminal) : terminal_(terminal) {}

  void setProgressText(const std::string& text) override { terminal_.setProgressText(text); }
  void refresh() override {}
  void processEvents() override {}
  void setProgressValue(int value) override { terminal_.setProgressValue(value); }
  void setBusy(bool) override {}

 private:
  Terminal& terminal_;
};

// Counts every failure it is told of: a report, or a message other than the
// closing "Done." (with its note) and the running-instance warning.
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
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultAnswer) override;

  // The --out-dir folder, named (with the reason) where the window's message
  // says only that the folder does not exist.
  void setOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }

 private:
  std::optional<std::string> parameter_;
  Terminal& terminal_;
  FailureCount& failures_;
  std::string outputFolder_;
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
