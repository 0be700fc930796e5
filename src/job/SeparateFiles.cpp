#include "job/SeparateFiles.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "core/Locators.h"
#include "job/FileEvents.h"
#include "job/JobSteps.h"
#include "job/OrderedWorkers.h"
#include "spreadsheet/model/CellStore.h"

namespace gt {
namespace {

// A file whose result can be written while it is filled is read row by row,
// each row through the rule and on into the result file, so a sheet of any
// size takes the memory of a few rows. False when the file is to be read
// whole instead: the result's format cannot be written so, or the file gives
// its rows out of order (the rows read so far are let go and nothing of
// them is saved).
bool streamSeparately(ErrorTrap& trap, const JobRun& run, const std::string& file,
                      const std::string& wanted, sheet::Application* application,
                      ResultInProgress& result, FileEventRecorder& recorder) {
  if (!run.rule || wanted.empty() || application == nullptr || !result.workbook) return false;
  std::unique_ptr<sheet::ResultStream> stream;
  try {
    stream = application->streamResult(wanted);
  } catch (const std::exception&) {
    return false;  // the save, read whole, reports it
  }
  if (!stream) return false;

  ResultWorkbook& target = *result.workbook;
  target.resultSheetBegins = [&](sheet::Sheet& sheet) { stream->sheetBegins(sheet); };
  target.resultSheetEnds = [&](sheet::Sheet& sheet) { stream->sheetEnds(sheet); };
  StreamedWorksheetPass pass(*run.rule, run.parameter, OutputMode::SeparateFiles, file, target,
                             recorder.forPass(), recorder);
  sheet::Workbook* source = nullptr;
  bool outOfOrder = false;
  const bool opened =
      trap.step(endsWithXlt(file) ? job_steps::kOpenTemplate : job_steps::kOpenWorkbook, [&] {
        try {
          source = &application->openStreaming(file, pass);
        } catch (const sheet::RowsOutOfOrder&) {
          outOfOrder = true;
        }
      });
  target.resultSheetBegins = nullptr;
  target.resultSheetEnds = nullptr;
  if (outOfOrder) {
    releaseQuietly(application, target.workbook);
    result.workbook.emplace(asResultWorkbook(application->add()));
    return false;
  }
  if (!opened || source == nullptr) return true;
  for (const std::string& warning : source->warnings()) recorder.note(warning);
  releaseQuietly(application, *source);
  tidy(trap, result, job_steps::kTidySeparate);
  trap.step(job_steps::kSaveResult, [&] {
    if (!pass.complete()) {
      throw Failure("The result was not saved, since " + fileNameOfPath(file) +
                    " could not be extracted completely; an earlier " + fileNameOfPath(wanted) +
                    " is left as it was.");
    }
    recorder.resultReady(wanted, stream->finish(result.get().workbook));
  });
  return true;
}

// Runs on a worker thread: everything it shows goes into events.
void processSeparately(const JobRun& run, std::size_t index, FileEvents& events) {
  FileEventRecorder recorder(events);
  ErrorTrap trap(recorder, locators::locatorOf(locators::kStartExtracting));
  const std::string& file = run.request.files[index];
  if (!beginFile(trap, run, index, recorder)) {
    recorder.finished();
    return;
  }
  // The result's path, known here when the file's name has an extension, and
  // else once the file is read, from its format.
  const std::string named = fileNameExtension(file);
  std::string wanted;
  trap.step(
      run.request.besideSource ? job_steps::kSeparateBesideSource : job_steps::kSeparateIntoFolder,
      [&] {
        if (!named.empty()) wanted = separateResultPath(run.request, file, named);
      });
  // Each file gets an engine of its own: engines are not shared by threads.
  std::unique_ptr<sheet::Application> application;
  try {
    application = run.services.applications.create();
  } catch (const std::exception&) {
    // Reported below by the steps that need it.
  }
  ResultInProgress result;
  createResultWorkbook(trap, application.get(), result, job_steps::kAddSeparateWorkbook,
                       job_steps::kCountSeparateSheets);
  trap.step(job_steps::kPumpBeforeOpen, [&] { recorder.processEvents(); });
  if (streamSeparately(trap, run, file, wanted, application.get(), result, recorder)) {
    recorder.finished();
    return;
  }

  // A file that does not open is reported and skipped: no other workbook
  // stands in for it, and its earlier result stays as it was.
  sheet::Workbook* source = nullptr;
  const bool editable = endsWithXlt(file);
  const bool opened =
      trap.step(editable ? job_steps::kOpenTemplate : job_steps::kOpenWorkbook, [&] {
        if (!application) failObjectNotSet();
        source = &application->open(file, editable);
      });
  if (!opened) {
    recorder.finished();
    return;
  }
  for (const std::string& warning : source->warnings()) recorder.note(warning);
  // A text result is written the way its input was.
  if (result.workbook) result.workbook->workbook.setTextForm(source->textForm());
  if (named.empty()) wanted = separateResultPath(run.request, file, source->formatExtension());
  const bool complete = extract(trap, run, *source, result.workbook ? &*result.workbook : nullptr,
                                recorder.forPass(), recorder);
  // A workbook the job is done with is let go at once, so a long list of
  // files never holds more than the current file and its result.
  releaseQuietly(application.get(), *source);
  tidy(trap, result, job_steps::kTidySeparate);
  trap.step(job_steps::kSaveResult, [&] {
    if (!complete) {
      throw Failure("The result was not saved, since " + fileNameOfPath(file) +
                    " could not be extracted completely; an earlier " + fileNameOfPath(wanted) +
                    " is left as it was.");
    }
    recorder.resultReady(wanted, result.get().workbook.prepareSave(wanted));
  });
  recorder.finished();
}

}  // namespace

void extractSeparately(JobRun& run, JobEventDisplay& display) {
  const std::size_t count = run.request.files.size();
  std::vector<FileEvents> events(count);
  OrderedWorkers workers(run.threads(), count,
                         [&](std::size_t index) { processSeparately(run, index, events[index]); });
  for (std::size_t index = 0; index < count; ++index) {
    display.show(events[index]);
    workers.shown(index);
  }
}

}  // namespace gt
