#pragma once

// One job's variables, fresh for every job, and the steps that the separate
// files and the combined file share: the first steps of each file, the call
// of the rule's pass, and the naming of a written result.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ErrorTrap.h"
#include "core/PathHelpers.h"
#include "extract/WorksheetPass.h"
#include "job/JobRequest.h"
#include "job/JobServices.h"
#include "job/ListedInputs.h"
#include "job/OutputNames.h"
#include "job/ResultInProgress.h"

namespace gt {

struct JobRun {
  JobRun(const JobRequest& request, JobServices& services,
         const std::function<void(const std::string&)>& resultSaved)
      : request(request),
        services(services),
        resultSaved(resultSaved),
        rule(ruleAt(request.ruleIndex)),
        inputs(request.files),
        paths(inputs, expectedResultPaths(request)) {}

  const JobRequest& request;
  JobServices& services;
  const std::function<void(const std::string&)>& resultSaved;
  std::optional<Rule> rule;
  RuleParameter parameter;
  std::unique_ptr<sheet::Application> application;
  // The combined file.
  ResultInProgress combined;
  // Its extension once known, and why it cannot be complete (empty while it
  // can).
  std::string combinedExtension;
  std::string combinedIncompleteBecause;
  ListedInputs inputs;
  ResultPaths paths;
  // Said after "Done.": what was left out of damaged files, the name the
  // combined file was saved under instead.
  std::string note;

  void addNote(const std::string& text) { note += (note.empty() ? "" : "\r") + text; }

  // Saved results are synced to disk and told at most this often.
  static constexpr auto kTellInterval = std::chrono::milliseconds(100);
  sheet::ResultsToTell saved{kTellInterval};

  OutputMode mode() const {
    return request.combinedFile ? OutputMode::CombinedFile : OutputMode::SeparateFiles;
  }
  int threads() const {
    return std::max(1, std::min(request.jobs, static_cast<int>(request.files.size())));
  }

  // Gives a written result its name: the one it was written for, or the next
  // free numbered one when that is an input, a result of this job or a file
  // another program made meanwhile.
  void commit(sheet::PreparedFile& prepared, const std::string& wantedPath);
  // Tells the saved results whose folders are synced: then they survive a
  // power cut.
  void tellSaved();
};

bool endsWithXlt(const std::string& path);

// The first steps of every file: events, pointer, progress and caption.
// False when the file was listed before and is read once.
bool beginFile(ErrorTrap& trap, const JobRun& run, std::size_t index, JobProgress& progress);

// Runs the rule's pass over source into result. False when the rule ran but
// its result lacks a sheet.
bool extract(ErrorTrap& trap, const JobRun& run, sheet::Workbook& source, ResultWorkbook* result,
             PassProgress& progress, ReportSink& reports);

}  // namespace gt
