#pragma once

// The progress display, the dialogs and the report sink of a job run from
// the terminal. No question is ever asked: the running-instance warning
// counts as "Yes"; the rule's parameter comes with the job's request (from
// --param, checked before the job starts), so the job never prompts for it.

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
// running-instance warning (the job's outcome, not a message, says it is done).
class FailureCount {
 public:
  void add() { ++count_; }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

class TerminalDialogs : public Dialogs {
 public:
  TerminalDialogs(Terminal& terminal, FailureCount& failures)
      : terminal_(terminal), failures_(failures) {}

  Answer messageBox(const std::string& text, Buttons buttons, Icon icon,
                    const std::string& title) override;
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultAnswer) override;

  // The --out-dir folder, named (with the reason) where the window's message
  // says only that the folder does not exist.
  void setOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }

 private:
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
