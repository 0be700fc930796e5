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

class FileEvents;
class FileEventRecorder;
struct OpenedFile;
struct ResultInProgress;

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
  class EventShower;

  void runJob(const JobRequest& request);
  bool refusesToStart(ErrorTrap& trap, const JobRequest& request);
  bool askForParameter(ErrorTrap& trap, Run& run);
  bool beginFile(ErrorTrap& trap, const Run& run, std::size_t index, JobProgress& progress);
  void extractSeparately(Run& run, EventShower& shower);
  void processSeparately(const Run& run, std::size_t index, FileEvents& events);
  bool streamSeparately(ErrorTrap& trap, const Run& run, const std::string& file,
                        const std::string& outputFolder, sheet::Application* application,
                        ResultInProgress& result, FileEventRecorder& recorder);
  void extractIntoCombined(ErrorTrap& trap, Run& run, EventShower& shower);
  void extractOneIntoCombined(ErrorTrap& trap, Run& run, std::size_t index, OpenedFile& file);
  bool extract(ErrorTrap& trap, const Run& run, sheet::Workbook& source, ResultWorkbook* result,
               PassProgress& progress, ReportSink& reports);
  void saveCombined(Run& run);
  void commit(Run& run, sheet::PreparedFile& prepared, const std::string& wantedPath);
  void tellSaved(Run& run);
  void finish(ErrorTrap& trap, Run& run);
  void showMessage(const std::string& text);

  JobServices services_;
  bool isRunning_ = false;
  std::function<void(const std::string&)> resultSaved_;
};

}  // namespace gt
