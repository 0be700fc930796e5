#pragma once

// The "Start Extracting" command: turns the listed files and the chosen
// options into saved result workbooks. The window and the batch command line
// run the same job over their own window, dialogs and report sink.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Dialogs.h"
#include "core/ErrorTrap.h"
#include "core/ReportSink.h"
#include "extract/WorksheetPass.h"
#include "job/JobChoices.h"
#include "job/JobWindow.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt {

inline constexpr std::string_view kJobLocator = "in Glyphtrawl2021/08/31.Form1.PushButton7_Click ";

// Whether a spreadsheet application of the user's own is running; the job
// warns about it before it starts one of its own. Empty: the real test.
using RunningInstanceTest = std::function<bool()>;

struct JobServices {
  JobWindow& window;
  Dialogs& dialogs;
  ReportSink& reports;
  sheet::ApplicationFactory& applications;
  RunningInstanceTest isExcelRunning;
};

class ExtractionJob {
 public:
  explicit ExtractionJob(JobServices services);

  // One click on "Start Extracting". A click while a job runs does nothing.
  void PushButton7_Click();

  bool isExtracting() const { return isExtracting_; }

  // Told the path of every result workbook saved.
  void onResultSaved(std::function<void(const std::string& path)> observer) {
    resultSaved_ = std::move(observer);
  }

 private:
  // One job's variables; fresh for every click.
  struct Run;

  void runJob();
  bool refusesToStart(ErrorTrap& trap, const JobChoices& choices);
  void askForParameter(ErrorTrap& trap, Run& run);
  void processFile(ErrorTrap& trap, Run& run, int fileIndex);
  void extract(ErrorTrap& trap, Run& run, sheet::Workbook& sourceWorkbook);
  void createResultWorkbook(ErrorTrap& trap, Run& run, int addLine, int countLine);
  void tidyAndSave(ErrorTrap& trap, Run& run, int countLine, int tidyLine, int saveLine);
  void releaseWorkbook(Run& run, sheet::Workbook& workbook);
  void removeOldOutput(const Run& run, const std::string& outputPath);
  void save(const Run& run, sheet::Workbook& workbook, const std::string& outputPath);
  void finish(ErrorTrap& trap, Run& run);
  void showMessage(const std::string& text);

  JobServices services_;
  bool isExtracting_ = false;
  std::function<void(const std::string&)> resultSaved_;
};

}  // namespace gt
