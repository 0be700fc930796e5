#include "job/JobRun.h"

#include "extract/RuleTable.h"
#include "job/JobSteps.h"

namespace gt {

void JobRun::commit(sheet::PreparedFile& prepared, const std::string& wantedPath) {
  const std::string path = paths.place(wantedPath, [&](const auto& name, const auto& earlier) {
    return prepared.claim(name, earlier, request.earlierResults);
  });
  saved.add(path);
  if (saved.due()) tellSaved();
}

void JobRun::tellSaved() {
  saved.tell([&](const std::string& path) {
    if (resultSaved) resultSaved(path);
  });
}

bool endsWithXlt(const std::string& path) {
  return path.size() >= 3 && path.compare(path.size() - 3, 3, "xlt") == 0;
}

bool beginFile(ErrorTrap& trap, const JobRun& run, std::size_t index, JobProgress& progress) {
  const JobRequest& request = run.request;
  const auto listCount = static_cast<double>(request.files.size());
  const auto position = static_cast<double>(index + 1);
  const std::string& file = request.files[index];
  trap.step(job_steps::kPumpBeforeFile, [&] { progress.processEvents(); });
  trap.step(job_steps::kSetBusy, [&] { progress.setBusy(true); });
  trap.step(job_steps::kFileProgress,
            [&] { progress.setProgressValue(static_cast<int>(position / listCount * 100)); });
  trap.step(job_steps::kFileCaption,
            [&] { progress.setProgressText("Processing: " + fileNameOfPath(file)); });
  return !run.inputs.listedEarlier(index);
}

bool extract(ErrorTrap& trap, const JobRun& run, sheet::Workbook& source, ResultWorkbook* result,
             PassProgress& progress, ReportSink& reports) {
  if (!run.rule) return true;
  bool complete = false;
  const bool called = trap.step(job_steps::ruleCallStep(*run.rule), [&] {
    if (result == nullptr) failObjectNotSet();
    complete =
        runWorksheetPass(*run.rule, run.parameter, run.mode(), source, *result, progress, reports);
  });
  return called && complete;
}

}  // namespace gt
