#include "job/JobRun.h"

namespace gt {
namespace {

constexpr int kFirstPromptedRule = 4;

// The line of the call of a rule in the dispatch: each rule's lines follow the
// test of its index, 196, 200, 204, 208 for the rules without parameter, then
// 212, 218 and so on by six.
int callLine(Rule rule) {
  const int index = indexOf(rule);
  if (index < kFirstPromptedRule) return 196 + 4 * index + 2;
  return 212 + 6 * (index - kFirstPromptedRule) + 4;
}

}  // namespace

void JobRun::commit(sheet::PreparedFile& prepared, const std::string& wantedPath) {
  const std::string path = paths.take(wantedPath);
  prepared.commit(path, request.earlierResults);
  if (resultSaved) resultSaved(path);
}

bool endsWithXlt(const std::string& path) {
  return path.size() >= 3 && path.compare(path.size() - 3, 3, "xlt") == 0;
}

bool beginFile(ErrorTrap& trap, const JobRun& run, std::size_t index, JobProgress& progress) {
  const JobRequest& request = run.request;
  const auto listCount = static_cast<double>(request.files.size());
  const auto position = static_cast<double>(index + 1);
  const std::string& file = request.files[index];
  trap.step(160, [&] { progress.processEvents(); });
  trap.step(162, [&] { progress.setBusy(true); });
  trap.step(164, [&] { progress.setProgressValue(static_cast<int>(position / listCount * 100)); });
  trap.step(168, [&] { progress.setProgressText("Processing: " + fileNameOfPath(file)); });
  return !run.inputs.listedEarlier(index);
}

bool extract(ErrorTrap& trap, const JobRun& run, sheet::Workbook& source, ResultWorkbook* result,
             PassProgress& progress, ReportSink& reports) {
  if (!run.rule) return true;
  bool complete = false;
  const bool called = trap.step(callLine(*run.rule), [&] {
    if (result == nullptr) failObjectNotSet();
    complete =
        runWorksheetPass(*run.rule, run.parameter, run.mode(), source, *result, progress, reports);
  });
  return called && complete;
}

}  // namespace gt
