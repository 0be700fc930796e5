#include "job/ExtractionJob.h"

#include <string_view>
#include <utility>

#include "core/ApplicationTitle.h"
#include "core/Failure.h"
#include "core/PathHelpers.h"
#include "extract/RuleTable.h"
#include "job/EngineChecks.h"
#include "job/ListedInputs.h"
#include "job/OutputNames.h"
#include "job/RuleParameter.h"

namespace gt {
namespace {

constexpr long kObjectNotSet = 91;

constexpr std::string_view kFolderMissing = "Folder does not exist. Please select another folder.";

constexpr int kFirstPromptedRule = 4;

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

// The listed files, and the earlier results the job would replace: those a
// spreadsheet program may have open.
std::vector<std::string> filesToBeOpen(const JobRequest& request) {
  std::vector<std::string> files = request.files;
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

// A CSV file holds one sheet: a combined result of more sheets that would be
// named for a text file is saved as a workbook instead.
bool holdsOneSheetOnly(const std::string& extension) {
  return extension == "csv" || extension == "txt";
}

}  // namespace

struct ExtractionJob::Run {
  explicit Run(const JobRequest& request)
      : request(request), rule(ruleAt(request.ruleIndex)), inputs(request.files), paths(inputs) {}

  const JobRequest& request;
  std::optional<Rule> rule;
  RuleParameter parameter;
  std::unique_ptr<sheet::Application> application;
  std::optional<ResultWorkbook> newWorkbook;
  int initialSheetCount = 0;
  int currentSheetCount = 0;
  std::string outputFolder;  // where the current result goes
  std::string currentFile;
  // The current result's extension: its input's, or for an input named
  // without one, that of the format it was read in.
  std::string resultExtension;
  ListedInputs inputs;
  ResultPaths paths;
  // The combined file: its extension once known, and why it cannot be
  // complete (empty while it can).
  std::string combinedExtension;
  std::string combinedIncompleteBecause;
  // Said after "Done." (the combined file saved under another extension).
  std::string note;

  sheet::Application& app() {
    if (!application) failObjectNotSet();
    return *application;
  }
  ResultWorkbook& result() {
    if (!newWorkbook) failObjectNotSet();
    return *newWorkbook;
  }
  OutputMode mode() const {
    return request.combinedFile ? OutputMode::CombinedFile : OutputMode::SeparateFiles;
  }
  std::string folderFor(const std::string& file) const {
    return request.besideSource ? GetFolderPath(file) : request.outputFolder;
  }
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
  ErrorTrap trap(services_.reports, std::string(kJobLocator));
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
    createResultWorkbook(trap, run, 116, 118);
    const std::string& firstFile = request.files.front();
    trap.step(request.besideSource ? 126 : 122, [&] {
      run.outputFolder = run.folderFor(firstFile);
      run.combinedExtension = fileNameExtension(firstFile);
    });
  }
  if (!askForParameter(trap, run)) return;

  const int fileCount = static_cast<int>(request.files.size());
  for (int fileIndex = 1; fileIndex <= fileCount; ++fileIndex) processFile(trap, run, fileIndex);

  if (request.combinedFile) {
    tidy(trap, run, 270, 272);
    trap.step(278, [&] { saveCombined(run); });
  }
  finish(trap, run);
}

bool ExtractionJob::refusesToStart(ErrorTrap& trap, const JobRequest& request) {
  if (request.files.empty()) return true;
  if (trap.test(106, [&] { return !request.besideSource && !IsFolder(request.outputFolder); })) {
    trap.step(300, [&] { showMessage(std::string(kFolderMissing)); });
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

void ExtractionJob::processFile(ErrorTrap& trap, Run& run, int fileIndex) {
  JobProgress& progress = services_.progress;
  const JobRequest& request = run.request;
  const auto listCount = static_cast<double>(request.files.size());
  trap.step(160, [&] { progress.processEvents(); });
  trap.step(162, [&] { progress.setBusy(true); });
  trap.step(164, [&] { progress.setProgressValue(static_cast<int>(fileIndex / listCount * 100)); });
  trap.step(166, [&] { run.currentFile = request.files[static_cast<std::size_t>(fileIndex - 1)]; });
  trap.step(168, [&] { progress.setProgressText("Processing: " + GetFileName(run.currentFile)); });
  // The same file listed twice is read once.
  if (run.inputs.listedEarlier(static_cast<std::size_t>(fileIndex - 1))) return;

  const bool separate = !request.combinedFile;
  if (separate) {
    trap.step(request.besideSource ? 178 : 174,
              [&] { run.outputFolder = run.folderFor(run.currentFile); });
    createResultWorkbook(trap, run, 182, 184);
  }
  trap.step(186, [&] { progress.processEvents(); });

  // A file that does not open is reported and skipped: no other workbook of
  // the instance stands in for it, and its earlier result stays as it was.
  sheet::Workbook* sourceWorkbook = nullptr;
  const bool editable = endsWithXlt(run.currentFile);
  const bool opened = trap.step(
      editable ? 190 : 192, [&] { sourceWorkbook = &run.app().open(run.currentFile, editable); });
  if (!opened) {
    if (run.combinedIncompleteBecause.empty()) {
      run.combinedIncompleteBecause = GetFileName(run.currentFile) + " could not be read";
    }
    return;
  }

  // A text result is written the way its input was; the combined file the
  // way the first listed file was.
  if (run.newWorkbook && (separate || fileIndex == 1)) {
    run.newWorkbook->workbook.setTextForm(sourceWorkbook->textForm());
  }
  if (!separate && fileIndex == 1 && run.combinedExtension.empty()) {
    run.combinedExtension = sourceWorkbook->formatExtension();
  }
  run.resultExtension = fileNameExtension(run.currentFile);
  if (run.resultExtension.empty()) run.resultExtension = sourceWorkbook->formatExtension();
  const bool complete = extract(trap, run, *sourceWorkbook);
  // A workbook the job is done with is let go at once, so a long list of
  // files never holds more than the current file and its result.
  releaseWorkbook(run, *sourceWorkbook);
  const std::string incompleteBecause =
      complete ? std::string()
               : GetFileName(run.currentFile) + " could not be extracted completely";
  if (!separate) {
    if (run.combinedIncompleteBecause.empty()) run.combinedIncompleteBecause = incompleteBecause;
    return;
  }
  tidy(trap, run, 256, 258);
  trap.step(264, [&] { saveSeparate(run, incompleteBecause); });
  if (run.newWorkbook) releaseWorkbook(run, run.newWorkbook->workbook);
  run.newWorkbook.reset();
}

void ExtractionJob::releaseWorkbook(Run& run, sheet::Workbook& workbook) {
  try {
    run.app().close(workbook);
  } catch (const std::exception&) {
    // Not open any more: nothing to let go.
  }
}

// False when the rule ran but its result lacks a sheet.
bool ExtractionJob::extract(ErrorTrap& trap, Run& run, sheet::Workbook& sourceWorkbook) {
  if (!run.rule) return true;
  bool complete = false;
  const bool called = trap.step(callLine(*run.rule), [&] {
    complete = runWorksheetPass(*run.rule, run.parameter, run.mode(), sourceWorkbook, run.result(),
                                services_.progress, services_.reports);
  });
  return called && complete;
}

void ExtractionJob::createResultWorkbook(ErrorTrap& trap, Run& run, int addLine, int countLine) {
  // A workbook that cannot be made leaves no earlier file's workbook to be
  // filled and saved again under this file's name.
  if (run.newWorkbook) releaseWorkbook(run, run.newWorkbook->workbook);
  run.newWorkbook.reset();
  trap.step(addLine, [&] { run.newWorkbook.emplace(asResultWorkbook(run.app().add())); });
  trap.step(countLine, [&] { run.initialSheetCount = run.result().workbook.sheetCount(); });
}

// The clean-up deletes exactly the blank sheets the result workbook was
// created with, and only when a result sheet was added, so every result sheet
// is kept and the workbook never loses its last sheet.
void ExtractionJob::tidy(ErrorTrap& trap, Run& run, int countLine, int tidyLine) {
  trap.step(countLine, [&] { run.currentSheetCount = run.result().workbook.sheetCount(); });
  if (!trap.test(tidyLine, [&] { return run.currentSheetCount > run.initialSheetCount; })) return;
  const std::vector<sheet::Sheet*> blanks =
      run.newWorkbook ? run.newWorkbook->createdBlankSheets : std::vector<sheet::Sheet*>{};
  for (sheet::Sheet* blank : blanks) {
    trap.step(tidyLine + 4, [&] {
      sheet::Workbook& workbook = run.result().workbook;
      for (int position = workbook.sheetCount(); position >= 1; --position) {
        if (&workbook.sheet(position) == blank) {
          workbook.deleteSheet(position);
          break;
        }
      }
    });
  }
}

void ExtractionJob::saveSeparate(Run& run, const std::string& incompleteBecause) {
  const std::string wanted =
      separateOutputPath(run.outputFolder, run.currentFile, run.resultExtension);
  if (!incompleteBecause.empty()) {
    throw Failure("The result was not saved, since " + incompleteBecause + "; an earlier " +
                  GetFileName(wanted) + " is left as it was.");
  }
  save(run, wanted);
}

void ExtractionJob::saveCombined(Run& run) {
  std::string wanted = combinedOutputPath(run.outputFolder, run.combinedExtension);
  if (!run.combinedIncompleteBecause.empty()) {
    throw Failure("The combined result was not saved, since " + run.combinedIncompleteBecause +
                  "; an earlier " + GetFileName(wanted) + " is left as it was.");
  }
  const int sheets = run.result().workbook.sheetCount();
  if (holdsOneSheetOnly(run.combinedExtension) && sheets > 1) {
    wanted = withExtension(wanted, "xlsx");
    run.note = "The combined result has " + std::to_string(sheets) +
               " sheets and a CSV file holds one, so it was saved as " + GetFileName(wanted) + ".";
  }
  save(run, wanted);
}

void ExtractionJob::save(Run& run, const std::string& wantedPath) {
  const std::string path = run.paths.take(wantedPath);
  run.result().workbook.saveAs(path, run.request.earlierResults);
  if (resultSaved_) resultSaved_(path);
}

void ExtractionJob::finish(ErrorTrap& trap, Run& run) {
  JobProgress& progress = services_.progress;
  trap.step(280, [&] { run.app().quit(); });
  trap.step(282, [&] {
    run.newWorkbook.reset();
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
