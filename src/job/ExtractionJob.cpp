#include "job/ExtractionJob.h"

#include <chrono>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/ApplicationTitle.h"
#include "core/Failure.h"
#include "core/Locators.h"
#include "core/PathHelpers.h"
#include "extract/RuleTable.h"
#include "job/EngineChecks.h"
#include "job/FileEvents.h"
#include "job/ListedInputs.h"
#include "job/OrderedWorkers.h"
#include "job/OutputNames.h"
#include "job/RuleParameter.h"
#include "spreadsheet/model/CellStore.h"

namespace gt {
namespace {

constexpr long kObjectNotSet = 91;

constexpr int kFirstPromptedRule = 4;

// The window's events run at least this often while a job waits for its
// files, and captions are shown at most this often.
constexpr auto kEventInterval = std::chrono::milliseconds(20);
constexpr auto kCaptionInterval = std::chrono::milliseconds(50);
// Saved results are synced to disk and told at most this often.
constexpr auto kTellInterval = std::chrono::milliseconds(100);

[[noreturn]] void failObjectNotSet() {
  throw Failure("Object variable or With block variable not set", kObjectNotSet);
}

bool endsWithXlt(const std::string& path) {
  return path.size() >= 3 && path.compare(path.size() - 3, 3, "xlt") == 0;
}

// The line of the call of a rule in the dispatch: each rule's lines follow the
// test of its index, 196, 200, 204, 208 for the rules without parameter, then
// 212, 218 and so on by six.
int callLine(Rule rule) {
  const int index = indexOf(rule);
  if (index < kFirstPromptedRule) return 196 + 4 * index + 2;
  return 212 + 6 * (index - kFirstPromptedRule) + 4;
}

// The paths the job's results are wanted at, as far as the inputs' names tell.
std::vector<std::string> expectedResults(const JobRequest& request) {
  std::vector<std::string> files;
  auto folderFor = [&](const std::string& file) {
    return request.besideSource ? GetFolderPath(file) : request.outputFolder;
  };
  if (request.combinedFile) {
    const std::string extension = fileNameExtension(request.files.front());
    if (!extension.empty()) {
      files.push_back(combinedOutputPath(folderFor(request.files.front()), extension));
    }
    return files;
  }
  for (const std::string& file : request.files) {
    const std::string extension = fileNameExtension(file);
    if (!extension.empty()) files.push_back(separateOutputPath(folderFor(file), file, extension));
  }
  return files;
}

// The listed files, and the earlier results the job would replace: those a
// spreadsheet program may have open.
std::vector<std::string> filesToBeOpen(const JobRequest& request) {
  std::vector<std::string> files = request.files;
  for (std::string& result : expectedResults(request)) files.push_back(std::move(result));
  return files;
}

// A CSV file holds one sheet: a combined result of more sheets that would be
// named for a text file is saved as a workbook instead.
bool holdsOneSheetOnly(const std::string& extension) {
  return extension == "csv" || extension == "txt";
}

}  // namespace

// A result workbook being filled: the workbook and the sheet counts that its
// clean-up compares.
struct ResultInProgress {
  std::optional<ResultWorkbook> workbook;
  int initialSheetCount = 0;
  int currentSheetCount = 0;

  ResultWorkbook& get() {
    if (!workbook) failObjectNotSet();
    return *workbook;
  }
};

namespace {

void releaseQuietly(sheet::Application* application, sheet::Workbook& workbook) {
  try {
    if (application != nullptr) application->close(workbook);
  } catch (const std::exception&) {
    // Not open any more: nothing to let go.
  }
}

// A workbook that cannot be made leaves no earlier file's workbook to be
// filled and saved again under this file's name.
void createResultWorkbook(ErrorTrap& trap, sheet::Application* application,
                          ResultInProgress& result, int addLine, int countLine) {
  if (result.workbook) releaseQuietly(application, result.workbook->workbook);
  result.workbook.reset();
  trap.step(addLine, [&] {
    if (application == nullptr) failObjectNotSet();
    result.workbook.emplace(asResultWorkbook(application->add()));
  });
  trap.step(countLine, [&] { result.initialSheetCount = result.get().workbook.sheetCount(); });
}

// The clean-up deletes exactly the blank sheets the result workbook was
// created with, and only when a result sheet was added, so every result sheet
// is kept and the workbook never loses its last sheet.
void tidy(ErrorTrap& trap, ResultInProgress& result, int countLine, int tidyLine) {
  trap.step(countLine, [&] { result.currentSheetCount = result.get().workbook.sheetCount(); });
  if (!trap.test(tidyLine, [&] { return result.currentSheetCount > result.initialSheetCount; })) {
    return;
  }
  const std::vector<sheet::Sheet*> blanks =
      result.workbook ? result.workbook->createdBlankSheets : std::vector<sheet::Sheet*>{};
  for (sheet::Sheet* blank : blanks) {
    trap.step(tidyLine + 4, [&] {
      sheet::Workbook& workbook = result.get().workbook;
      for (int position = workbook.sheetCount(); position >= 1; --position) {
        if (&workbook.sheet(position) == blank) {
          workbook.deleteSheet(position);
          break;
        }
      }
    });
  }
}

}  // namespace

// One listed file opened by a worker thread for the combined file, waiting to
// be extracted in list order.
struct OpenedFile {
  std::unique_ptr<sheet::Application> application;
  sheet::Workbook* workbook = nullptr;
  std::exception_ptr failure;
  bool ready = false;
};

struct ExtractionJob::Run {
  explicit Run(const JobRequest& request)
      : request(request),
        rule(ruleAt(request.ruleIndex)),
        inputs(request.files),
        paths(inputs, expectedResults(request)) {}

  const JobRequest& request;
  std::optional<Rule> rule;
  RuleParameter parameter;
  std::unique_ptr<sheet::Application> application;
  // The combined file and where it goes.
  ResultInProgress combined;
  std::string combinedFolder;
  // Its extension once known, and why it cannot be complete (empty while it
  // can).
  std::string combinedExtension;
  std::string combinedIncompleteBecause;
  ListedInputs inputs;
  ResultPaths paths;
  // Said after "Done." (the combined file saved under another extension).
  std::string note;
  sheet::ResultsToTell saved{kTellInterval};

  OutputMode mode() const {
    return request.combinedFile ? OutputMode::CombinedFile : OutputMode::SeparateFiles;
  }
  std::string folderFor(const std::string& file) const {
    return request.besideSource ? GetFolderPath(file) : request.outputFolder;
  }
  int threads() const {
    return std::max(1, std::min(request.jobs, static_cast<int>(request.files.size())));
  }
};

// Shows the events of the files in list order, as the work on them produces
// them: at most one caption repainted every 50 ms (the latest; the one pending
// is set before anything else), and the window's events at least every 20 ms.
class ExtractionJob::EventShower {
 public:
  EventShower(ExtractionJob& job, ErrorTrap& trap, Run& run)
      : job_(job), trap_(trap), run_(run), progress_(job.services_.progress) {}

  void show(FileEvents& events) {
    for (;;) {
      std::optional<FileEvent> event = events.pop(kEventInterval);
      if (!event) {
        flushCaption(false);
        pump();
        continue;
      }
      if (event->kind == FileEvent::Kind::Finished) {
        flushCaption(true);
        return;
      }
      showOne(std::move(*event));
      if (Clock::now() - lastPump_ >= kEventInterval) pump();
    }
  }

  // Lets the window's events run while waiting for something else.
  void waitFor(const std::function<bool()>& done) {
    while (!done()) {
      pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  using Clock = std::chrono::steady_clock;

  void showOne(FileEvent event) {
    using Kind = FileEvent::Kind;
    switch (event.kind) {
      case Kind::ProgressText:
        pendingCaption_ = std::move(event.text);
        captionPending_ = true;
        flushCaption(false);
        return;
      case Kind::Refresh:
        refreshPending_ = true;
        flushCaption(false);
        return;
      case Kind::ProcessEvents:
        flushCaption(true);
        pump();
        return;
      default:
        break;
    }
    flushCaption(true);
    switch (event.kind) {
      case Kind::Busy:
        progress_.setBusy(event.value != 0);
        break;
      case Kind::ProgressValue:
        progress_.setProgressValue(event.value);
        break;
      case Kind::Report:
        job_.services_.reports.showReport(event.text);
        break;
      case Kind::ResultReady:
        trap_.step(264, [&] { job_.commit(run_, *event.prepared, event.wantedPath); });
        break;
      default:
        break;
    }
  }

  // A caption shown before another event, so that the order holds, is set at
  // once but repainted only when the last repaint is 50 ms old; otherwise the
  // next run of the window's events paints it. A list of small files would
  // else repaint the bar for every file, which costs the window's thread more
  // than the files' work costs the workers.
  void flushCaption(bool now) {
    if (!captionPending_ && !refreshPending_) return;
    const bool due = Clock::now() - lastCaption_ >= kCaptionInterval;
    if (!now && !due) return;
    if (captionPending_) progress_.setProgressText(pendingCaption_);
    captionPending_ = false;
    if (!due) return;
    if (refreshPending_) progress_.refresh();
    refreshPending_ = false;
    lastCaption_ = Clock::now();
  }

  void pump() {
    progress_.processEvents();
    lastPump_ = Clock::now();
  }

  ExtractionJob& job_;
  ErrorTrap& trap_;
  Run& run_;
  JobProgress& progress_;
  std::string pendingCaption_;
  bool captionPending_ = false;
  bool refreshPending_ = false;
  Clock::time_point lastCaption_{};
  Clock::time_point lastPump_ = Clock::now();
};

ExtractionJob::ExtractionJob(JobServices services) : services_(std::move(services)) {
  if (!services_.openWorkbooks) services_.openWorkbooks = firstOpenWorkbook;
}

void ExtractionJob::run(const JobRequest& request) {
  if (isRunning_) return;
  isRunning_ = true;
  runJob(request);
  isRunning_ = false;
}

void ExtractionJob::runJob(const JobRequest& request) {
  ErrorTrap trap(services_.reports, locators::locatorOf(locators::kStartExtracting));
  if (refusesToStart(trap, request)) return;
  Run run(request);

  trap.step(112, [&] {
    run.application = services_.applications.create();
    // Opening and saving a large workbook take long: the window's events run
    // meanwhile, as they do between the rows of a pass.
    if (run.application) {
      run.application->setEventPump([this] { services_.progress.processEvents(); });
    }
  });
  if (request.combinedFile) {
    createResultWorkbook(trap, run.application.get(), run.combined, 116, 118);
    const std::string& firstFile = request.files.front();
    trap.step(request.besideSource ? 126 : 122, [&] {
      run.combinedFolder = run.folderFor(firstFile);
      run.combinedExtension = fileNameExtension(firstFile);
    });
  }
  if (!askForParameter(trap, run)) return;

  EventShower shower(*this, trap, run);
  if (request.combinedFile) {
    extractIntoCombined(trap, run, shower);
    tidy(trap, run.combined, 270, 272);
    trap.step(278, [&] { saveCombined(run); });
  } else {
    extractSeparately(run, shower);
  }
  finish(trap, run);
}

bool ExtractionJob::refusesToStart(ErrorTrap& trap, const JobRequest& request) {
  if (request.files.empty()) return true;
  if (trap.test(106, [&] { return !request.besideSource && !IsFolder(request.outputFolder); })) {
    trap.step(300, [&] { showMessage(std::string(kOutputFolderMissing)); });
    return true;
  }
  if (trap.test(108, [&] {
        const std::optional<std::string> open = services_.openWorkbooks(filesToBeOpen(request));
        return open && declinesOpenWorkbookWarning(services_.dialogs, *open);
      })) {
    return true;
  }
  std::optional<std::string> reason;
  if (trap.test(110, [&] {
        reason = engineStartFailure(services_.applications);
        return reason.has_value();
      })) {
    trap.step(298, [&] { showMessage(engineStartFailureMessage(reason.value_or(""))); });
    return true;
  }
  return false;
}

// The answer is checked before any file is touched: Cancel ends the job as a
// declined warning does, an answer that cannot work ends it with one message
// that says what is allowed. False when the job ends here.
bool ExtractionJob::askForParameter(ErrorTrap& trap, Run& run) {
  const int ruleIndex = run.request.ruleIndex;
  for (int k = 0; k < kRuleCount - kFirstPromptedRule; ++k) {
    if (!trap.test(130 + 4 * k, [&] { return ruleIndex == kFirstPromptedRule + k; })) continue;
    std::optional<std::string> answer;
    trap.step(132 + 4 * k, [&] {
      answer = services_.dialogs.inputBox(std::string(parameterPrompt(ruleIndex)),
                                          applicationTitle(), "");
    });
    if (!answer) return false;
    if (const auto problem = unusableAnswer(ruleIndex, *answer)) {
      showMessage(*problem);
      return false;
    }
    run.parameter = parameterFromAnswer(ruleIndex, *answer);
    return true;
  }
  return true;
}

// Separate files: worker threads do each file's work, up to the writing of
// its result beside its target; this thread shows what they did, file after
// file, and gives each result its name, so names and reports come in list
// order whatever the number of threads.
void ExtractionJob::extractSeparately(Run& run, EventShower& shower) {
  const std::size_t count = run.request.files.size();
  std::vector<FileEvents> events(count);
  OrderedWorkers workers(run.threads(), count,
                         [&](std::size_t index) { processSeparately(run, index, events[index]); });
  for (std::size_t index = 0; index < count; ++index) {
    shower.show(events[index]);
    workers.shown(index);
  }
}

// The first steps of every file: events, pointer, progress and caption.
// False when the file was listed before and is read once.
bool ExtractionJob::beginFile(ErrorTrap& trap, const Run& run, std::size_t index,
                              JobProgress& progress) {
  const JobRequest& request = run.request;
  const auto listCount = static_cast<double>(request.files.size());
  const auto position = static_cast<double>(index + 1);
  const std::string& file = request.files[index];
  trap.step(160, [&] { progress.processEvents(); });
  trap.step(162, [&] { progress.setBusy(true); });
  trap.step(164, [&] { progress.setProgressValue(static_cast<int>(position / listCount * 100)); });
  trap.step(168, [&] { progress.setProgressText("Processing: " + GetFileName(file)); });
  return !run.inputs.listedEarlier(index);
}

// Runs on a worker thread: everything it shows goes into events.
void ExtractionJob::processSeparately(const Run& run, std::size_t index, FileEvents& events) {
  FileEventRecorder recorder(events);
  ErrorTrap trap(recorder, locators::locatorOf(locators::kStartExtracting));
  const std::string& file = run.request.files[index];
  if (!beginFile(trap, run, index, recorder)) {
    recorder.finished();
    return;
  }
  std::string outputFolder;
  trap.step(run.request.besideSource ? 178 : 174, [&] { outputFolder = run.folderFor(file); });
  // Each file gets an engine of its own: engines are not shared by threads.
  std::unique_ptr<sheet::Application> application;
  try {
    application = services_.applications.create();
  } catch (const std::exception&) {
    // Reported below by the steps that need it.
  }
  ResultInProgress result;
  createResultWorkbook(trap, application.get(), result, 182, 184);
  trap.step(186, [&] { recorder.processEvents(); });
  if (streamSeparately(trap, run, file, outputFolder, application.get(), result, recorder)) {
    recorder.finished();
    return;
  }

  // A file that does not open is reported and skipped: no other workbook
  // stands in for it, and its earlier result stays as it was.
  sheet::Workbook* source = nullptr;
  const bool editable = endsWithXlt(file);
  const bool opened = trap.step(editable ? 190 : 192, [&] {
    if (!application) failObjectNotSet();
    source = &application->open(file, editable);
  });
  if (!opened) {
    recorder.finished();
    return;
  }
  // A text result is written the way its input was.
  if (result.workbook) result.workbook->workbook.setTextForm(source->textForm());
  std::string extension = fileNameExtension(file);
  if (extension.empty()) extension = source->formatExtension();
  const bool complete = extract(trap, run, *source, result.workbook ? &*result.workbook : nullptr,
                                recorder.forPass(), recorder);
  // A workbook the job is done with is let go at once, so a long list of
  // files never holds more than the current file and its result.
  releaseQuietly(application.get(), *source);
  tidy(trap, result, 256, 258);
  trap.step(264, [&] {
    const std::string wanted = separateOutputPath(outputFolder, file, extension);
    if (!complete) {
      throw Failure("The result was not saved, since " + GetFileName(file) +
                    " could not be extracted completely; an earlier " + GetFileName(wanted) +
                    " is left as it was.");
    }
    recorder.resultReady(wanted, result.get().workbook.prepareSave(wanted));
  });
  recorder.finished();
}

// A file whose result can be written while it is filled is read row by row,
// each row through the rule and on into the result file, so a sheet of any
// size takes the memory of a few rows. False when the file is to be read
// whole instead: the result's format cannot be written so, or the file gives
// its rows out of order (the rows read so far are let go and nothing of
// them is saved).
bool ExtractionJob::streamSeparately(ErrorTrap& trap, const Run& run, const std::string& file,
                                     const std::string& outputFolder,
                                     sheet::Application* application, ResultInProgress& result,
                                     FileEventRecorder& recorder) {
  const std::string extension = fileNameExtension(file);
  if (!run.rule || extension.empty() || application == nullptr || !result.workbook) return false;
  const std::string wanted = separateOutputPath(outputFolder, file, extension);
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
  const bool opened = trap.step(endsWithXlt(file) ? 190 : 192, [&] {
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
  releaseQuietly(application, *source);
  tidy(trap, result, 256, 258);
  trap.step(264, [&] {
    if (!pass.complete()) {
      throw Failure("The result was not saved, since " + GetFileName(file) +
                    " could not be extracted completely; an earlier " + GetFileName(wanted) +
                    " is left as it was.");
    }
    recorder.resultReady(wanted, stream->finish(result.get().workbook));
  });
  return true;
}

// The combined file: worker threads open the listed files ahead; this thread
// extracts each into the one result, in list order.
void ExtractionJob::extractIntoCombined(ErrorTrap& trap, Run& run, EventShower& shower) {
  const std::size_t count = run.request.files.size();
  std::vector<OpenedFile> opened(count);
  std::mutex openedMutex;
  auto open = [&](std::size_t index) {
    OpenedFile file;
    if (!run.inputs.listedEarlier(index)) {
      try {
        file.application = services_.applications.create();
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
  JobProgress& progress = services_.progress;
  for (std::size_t index = 0; index < count; ++index) {
    if (beginFile(trap, run, index, progress)) {
      trap.step(186, [&] { progress.processEvents(); });
      shower.waitFor([&] {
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

void ExtractionJob::extractOneIntoCombined(ErrorTrap& trap, Run& run, std::size_t index,
                                           OpenedFile& file) {
  const std::string& path = run.request.files[index];
  const bool opened = trap.step(endsWithXlt(path) ? 190 : 192, [&] {
    if (file.failure) std::rethrow_exception(file.failure);
  });
  if (!opened || file.workbook == nullptr) {
    if (run.combinedIncompleteBecause.empty()) {
      run.combinedIncompleteBecause = GetFileName(path) + " could not be read";
    }
    return;
  }
  // The combined file is written the way the first listed file was.
  if (index == 0) {
    if (run.combined.workbook)
      run.combined.workbook->workbook.setTextForm(file.workbook->textForm());
    if (run.combinedExtension.empty()) run.combinedExtension = file.workbook->formatExtension();
  }
  const bool complete =
      extract(trap, run, *file.workbook, run.combined.workbook ? &*run.combined.workbook : nullptr,
              services_.progress, services_.reports);
  if (!complete && run.combinedIncompleteBecause.empty()) {
    run.combinedIncompleteBecause = GetFileName(path) + " could not be extracted completely";
  }
  releaseQuietly(file.application.get(), *file.workbook);
}

// False when the rule ran but its result lacks a sheet.
bool ExtractionJob::extract(ErrorTrap& trap, const Run& run, sheet::Workbook& source,
                            ResultWorkbook* result, PassProgress& progress, ReportSink& reports) {
  if (!run.rule) return true;
  bool complete = false;
  const bool called = trap.step(callLine(*run.rule), [&] {
    if (result == nullptr) failObjectNotSet();
    complete =
        runWorksheetPass(*run.rule, run.parameter, run.mode(), source, *result, progress, reports);
  });
  return called && complete;
}

void ExtractionJob::saveCombined(Run& run) {
  std::string wanted = combinedOutputPath(run.combinedFolder, run.combinedExtension);
  if (!run.combinedIncompleteBecause.empty()) {
    throw Failure("The combined result was not saved, since " + run.combinedIncompleteBecause +
                  "; an earlier " + GetFileName(wanted) + " is left as it was.");
  }
  const int sheets = run.combined.get().workbook.sheetCount();
  if (holdsOneSheetOnly(run.combinedExtension) && sheets > 1) {
    wanted = withExtension(wanted, "xlsx");
    run.note = "The combined result has " + std::to_string(sheets) +
               " sheets and a CSV file holds one, so it was saved as " + GetFileName(wanted) + ".";
  }
  commit(run, *run.combined.get().workbook.prepareSave(wanted), wanted);
}

// Gives a written result its name: the one it was written for, or the next
// free numbered one when that is an input, a result of this job or a file
// another program made meanwhile.
void ExtractionJob::commit(Run& run, sheet::PreparedFile& prepared, const std::string& wantedPath) {
  const std::string path = run.paths.place(wantedPath, [&](const auto& name, const auto& earlier) {
    return prepared.claim(name, earlier, run.request.earlierResults);
  });
  run.saved.add(path);
  if (run.saved.due()) tellSaved(run);
}

// A result is told once its folder is synced: then it survives a power cut.
void ExtractionJob::tellSaved(Run& run) {
  run.saved.tell([&](const std::string& path) {
    if (resultSaved_) resultSaved_(path);
  });
}

void ExtractionJob::finish(ErrorTrap& trap, Run& run) {
  JobProgress& progress = services_.progress;
  trap.step(280, [&] { tellSaved(run); });
  trap.step(280, [&] {
    if (!run.application) failObjectNotSet();
    run.application->quit();
  });
  trap.step(282, [&] {
    run.combined.workbook.reset();
    run.application.reset();
  });
  trap.step(284, [&] { progress.setBusy(false); });
  trap.step(286, [&] { progress.setProgressValue(0); });
  trap.step(288, [&] { progress.setProgressText("Progress Bar"); });
  trap.step(296, [&] { showMessage(run.note.empty() ? "Done." : "Done.\r\r" + run.note); });
}

void ExtractionJob::showMessage(const std::string& text) {
  services_.dialogs.messageBox(text, Buttons::Ok, Icon::None, applicationTitle());
}

}  // namespace gt
