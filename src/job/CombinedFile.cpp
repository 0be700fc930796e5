#include "job/CombinedFile.h"

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/Failure.h"
#include "job/JobSteps.h"
#include "job/OrderedWorkers.h"

namespace gt {
namespace {

// One listed file opened by a worker thread for the combined file, waiting to
// be extracted in list order.
struct OpenedFile {
  std::unique_ptr<sheet::Application> application;
  sheet::Workbook* workbook = nullptr;
  std::exception_ptr failure;
  bool ready = false;
};

// A CSV file holds one sheet: a combined result of more sheets that would be
// named for a text file is saved as a workbook instead.
bool holdsOneSheetOnly(const std::string& extension) {
  return extension == "csv" || extension == "txt";
}

void extractOneIntoCombined(ErrorTrap& trap, JobRun& run, std::size_t index, OpenedFile& file) {
  const std::string& path = run.request.files[index];
  const bool opened =
      trap.step(endsWithXlt(path) ? job_steps::kOpenTemplate : job_steps::kOpenWorkbook, [&] {
        if (file.failure) std::rethrow_exception(file.failure);
      });
  if (!opened || file.workbook == nullptr) {
    if (run.combinedIncompleteBecause.empty()) {
      run.combinedIncompleteBecause = fileNameOfPath(path) + " could not be read";
    }
    return;
  }
  for (const std::string& warning : file.workbook->warnings()) run.addNote(warning);
  // The combined file is written the way the first listed file was.
  if (index == 0) {
    if (run.combined.workbook)
      run.combined.workbook->workbook.setTextForm(file.workbook->textForm());
    if (run.combinedExtension.empty()) run.combinedExtension = file.workbook->formatExtension();
  }
  const bool complete =
      extract(trap, run, *file.workbook, run.combined.workbook ? &*run.combined.workbook : nullptr,
              run.services.progress, run.services.reports);
  if (!complete && run.combinedIncompleteBecause.empty()) {
    run.combinedIncompleteBecause = fileNameOfPath(path) + " could not be extracted completely";
  }
  releaseQuietly(file.application.get(), *file.workbook);
}

void saveCombinedFile(JobRun& run) {
  std::string wanted = combinedResultPath(run.request, run.combinedExtension);
  if (!run.combinedIncompleteBecause.empty()) {
    throw Failure("The combined result was not saved, since " + run.combinedIncompleteBecause +
                  "; an earlier " + fileNameOfPath(wanted) + " is left as it was.");
  }
  const int sheets = run.combined.get().workbook.sheetCount();
  if (holdsOneSheetOnly(run.combinedExtension) && sheets > 1) {
    wanted = withExtension(wanted, "xlsx");
    run.addNote("The combined result has " + std::to_string(sheets) +
                " sheets and a CSV file holds one, so it was saved as " + fileNameOfPath(wanted) +
                ".");
  }
  run.commit(*run.combined.get().workbook.prepareSave(wanted), wanted);
}

}  // namespace

void prepareCombined(ErrorTrap& trap, JobRun& run) {
  createResultWorkbook(trap, run.application.get(), run.combined, job_steps::kAddCombinedWorkbook,
                       job_steps::kCountCombinedSheets);
  trap.step(
      run.request.besideSource ? job_steps::kCombinedBesideSource : job_steps::kCombinedIntoFolder,
      [&] { run.combinedExtension = fileNameExtension(run.request.files.front()); });
}

void extractIntoCombined(ErrorTrap& trap, JobRun& run, JobEventDisplay& display) {
  const std::size_t count = run.request.files.size();
  std::vector<OpenedFile> opened(count);
  std::mutex openedMutex;
  auto open = [&](std::size_t index) {
    OpenedFile file;
    if (!run.inputs.listedEarlier(index)) {
      try {
        file.application = run.services.applications.create();
        const std::string& path = run.request.files[index];
        if (!file.application) failObjectNotSet();
        file.workbook = &file.application->open(path, endsWithXlt(path));
      } catch (const std::exception&) {
        file.failure = std::current_exception();
      }
    }
    file.ready = true;
    const std::lock_guard lock(openedMutex);
    opened[index] = std::move(file);
  };
  OrderedWorkers workers(run.threads(), count, open);
  JobProgress& progress = run.services.progress;
  for (std::size_t index = 0; index < count; ++index) {
    if (beginFile(trap, run, index, progress)) {
      trap.step(job_steps::kPumpBeforeOpen, [&] { progress.processEvents(); });
      display.waitFor([&] {
        const std::lock_guard lock(openedMutex);
        return opened[index].ready;
      });
      OpenedFile file;
      {
        const std::lock_guard lock(openedMutex);
        file = std::move(opened[index]);
      }
      extractOneIntoCombined(trap, run, index, file);
    }
    workers.shown(index);
  }
}

void saveCombined(ErrorTrap& trap, JobRun& run) {
  tidy(trap, run.combined, job_steps::kTidyCombined);
  trap.step(job_steps::kSaveCombined, [&] { saveCombinedFile(run); });
}

}  // namespace gt
