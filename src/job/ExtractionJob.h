#pragma once

// The "Start Extracting" command: turns the listed files and the chosen
// options into saved result workbooks. The window and the batch command line
// run the same job over their own progress display, dialogs and report sink.
//
// A job never loses a user's file: a result is written beside its target and
// takes the target's place only when complete, an earlier result stays as it
// was when its new one cannot be made, and a job never writes over its own
// inputs or over a result it saved itself.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Dialogs.h"
#include "core/ErrorTrap.h"
#include "core/ReportSink.h"
#include "extract/WorksheetPass.h"
#include "job/JobProgress.h"
#include "job/JobRequest.h"
#include "job/OpenWorkbooks.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt {

inline constexpr std::string_view kJobLocator = "in Glyphtrawl2021/08/31.Form1.PushButton7_Click ";

struct JobServices {
  JobProgress& progress;
  Dialogs& dialogs;
  ReportSink& reports;
  sheet::ApplicationFactory& applications;
  // Which listed workbook, or result the job would replace, a spreadsheet
  // program has open; the job warns about it. Empty: the real test.
  OpenWorkbookTest openWorkbooks;
};

class ExtractionJob {
 public:
  explicit ExtractionJob(JobServices services);

  // Runs one job. A call while a job runs does nothing.
  void run(const JobRequest& request);

  bool isRunning() const { return isRunning_; }

  // Told the path of every result workbook saved.
  void onResultSaved(std::function<void(const std::string& path)> observer) {
    resultSaved_ = std::move(observer);
  }

 private:
  // One job's variables; fresh for every job.
  struct Run;

  void runJob(const JobRequest& request);
  bool refusesToStart(ErrorTrap& trap, const JobRequest& request);
  bool askForParameter(ErrorTrap& trap, Run& run);
  void processFile(ErrorTrap& trap, Run& run, int fileIndex);
  bool extract(ErrorTrap& trap, Run& run, sheet::Workbook& sourceWorkbook);
  void createResultWorkbook(ErrorTrap& trap, Run& run, int addLine, int countLine);
  void tidy(ErrorTrap& trap, Run& run, int countLine, int tidyLine);
  void saveSeparate(Run& run, const std::string& incompleteBecause);
  void saveCombined(Run& run);
  void save(Run& run, const std::string& wantedPath);
  void releaseWorkbook(Run& run, sheet::Workbook& workbook);
  void finish(ErrorTrap& trap, Run& run);
  void showMessage(const std::string& text);

  JobServices services_;
  bool isRunning_ = false;
  std::function<void(const std::string&)> resultSaved_;
};

}  // namespace gt
