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
#include <string>
#include <utility>

#include "core/ErrorTrap.h"
#include "job/JobRequest.h"
#include "job/JobServices.h"

namespace gt {

struct JobRun;

// How a job ended, for a caller that reports it itself.
struct JobOutcome {
  enum class Ending {
    NotStarted,  // nothing listed, a job already running, or a refusal (its message said why)
    Cancelled,   // the parameter was not given or cannot work
    Finished,    // every file was worked on; failures were reported as they came
  };
  Ending ending = Ending::NotStarted;
  // Said after "Done." (the combined file saved under another extension).
  std::string note;
};

class ExtractionJob {
 public:
  explicit ExtractionJob(JobServices services);

  // Runs one job. A call while a job runs does nothing.
  JobOutcome run(const JobRequest& request);

  bool isRunning() const { return isRunning_; }

  // Told the path of every result workbook saved.
  void onResultSaved(std::function<void(const std::string& path)> observer) {
    resultSaved_ = std::move(observer);
  }

 private:
  JobOutcome runJob(const JobRequest& request);
  bool refusesToStart(ErrorTrap& trap, const JobRequest& request);
  bool askForParameter(ErrorTrap& trap, JobRun& run);
  void finish(ErrorTrap& trap, JobRun& run);
  void showMessage(const std::string& text);

  JobServices services_;
  bool isRunning_ = false;
  std::function<void(const std::string&)> resultSaved_;
};

}  // namespace gt
