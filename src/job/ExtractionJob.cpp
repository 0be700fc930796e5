#include "job/ExtractionJob.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/ApplicationTitle.h"
#include "core/Failure.h"
#include "core/PathHelpers.h"
#include "extract/RuleTable.h"
#include "job/AnswerConversion.h"
#include "job/Instance.h"
#include "job/ListedInputs.h"
#include "job/OutputNames.h"
#include "job/RemoveExistingFile.h"

namespace gt {
namespace {

constexpr long kObjectNotSet = 91;

constexpr std::string_view kFolderMissing = "Folder does not exist. Please select another folder.";
constexpr std::string_view kNotInstalled =
    "Excel is not installed on this computer. You need to have it installed to use this feature.";

constexpr int kFirstPromptedRule = 4;

// The prompts of the rules 4 to 10, in index order.
constexpr std::array<std::string_view, 7> kPrompts{
    "Enter text or characters to extract: ", "Enter text or characters to extract: ",
    "Enter text or characters to extract: ", "Enter number of first characters: ",
    "Enter number of last characters: ",     "Enter numeric position of character: ",
    "Enter numeric position of character: ",
};

[[noreturn]] void failObjectNotSet() {
  throw Failure("Object variable or With block variable not set", kObjectNotSet);
}

bool endsWithXlt(const std::string& path) {
  return path.size() >= 3 && path.compare(path.size() - 3, 3, "xlt") == 0;
}

// The line numbers of one rule in the dispatch: the test of its parameter
// (0 when it has none) and the call. Each rule's lines follow the test of its
// index: 196, 200, 204, 208 for the rules without parameter, then 212, 218
// and so on by six.
struct DispatchLines {
  int parameterTest;
  int call;
};

DispatchLines dispatchLines(int ruleIndex) {
  if (ruleIndex < kFirstPromptedRule) return {0, 196 + 4 * ruleIndex + 2};
  const int indexTest = 212 + 6 * (ruleIndex - kFirstPromptedRule);
  return {indexTest + 2, indexTest + 4};
}

}  // namespace

struct ExtractionJob::Run {
  JobChoices choices;
  std::unique_ptr<sheet::Application> application;
  std::optional<ResultWorkbook> newWorkbook;
  int initialSheetCount = 0;
  int currentSheetCount = 0;
  std::string outputPath;
  std::string currentFile;
  std::string ruleParameter;

  sheet::Application& app() {
    if (!application) failObjectNotSet();
    return *application;
  }
  ResultWorkbook& result() {
    if (!newWorkbook) failObjectNotSet();
    return *newWorkbook;
  }
  std::optional<ListedInputs> inputs;

  // The listed file that path names, if any.
  const std::string* listedInputAt(const std::string& path) const {
    return inputs ? inputs->find(path) : nullptr;
  }
};

ExtractionJob::ExtractionJob(JobServices services) : services_(std::move(services)) {
  if (!services_.isExcelRunning) services_.isExcelRunning = [] { return sheet::isExcelRunning(); };
}

void ExtractionJob::PushButton7_Click() {
  if (isExtracting_) return;
  isExtracting_ = true;
  runJob();
  isExtracting_ = false;
}

void ExtractionJob::runJob() {
  ErrorTrap trap(services_.reports, std::string(kJobLocator));
  Run run;
  run.choices = JobChoices::takeFrom(services_.window);
  if (refusesToStart(trap, run.choices)) return;
  run.inputs.emplace(run.choices.files);

  trap.step(112, [&] {
    run.application = services_.applications.create();
    // Opening and saving a large workbook take long: the window's events run
    // meanwhile, as they do between the rows of a pass.
    if (run.application) {
      run.application->setEventPump([this] { services_.window.processEvents(); });
    }
  });
  if (run.choices.combinedFile) {
    createResultWorkbook(trap, run, 116, 118);
    const std::string& firstFile = run.choices.files.front();
    if (run.choices.saveToFolder) {
      trap.step(122,
                [&] { run.outputPath = combinedOutputPath(run.choices.folderText, firstFile); });
    } else {
      trap.step(126,
                [&] { run.outputPath = combinedOutputPath(GetFolderPath(firstFile), firstFile); });
    }
    trap.step(128, [&] { removeOldOutput(run, run.outputPath); });
  }
  askForParameter(trap, run);

  const int fileCount = static_cast<int>(run.choices.files.size());
  for (int fileIndex = 1; fileIndex <= fileCount; ++fileIndex) processFile(trap, run, fileIndex);

  if (run.choices.combinedFile) tidyAndSave(trap, run, 270, 272, 278);
  finish(trap, run);
}

bool ExtractionJob::refusesToStart(ErrorTrap& trap, const JobChoices& choices) {
  if (choices.files.empty()) return true;
  if (trap.test(106, [&] { return !choices.saveBesideSource && !IsFolder(choices.folderText); })) {
    trap.step(300, [&] { showMessage(std::string(kFolderMissing)); });
    return true;
  }
  if (trap.test(108, [&] {
        return sheet::cancelIfExcelOpen(services_.dialogs, services_.isExcelRunning());
      })) {
    return true;
  }
  if (trap.test(110, [&] {
        return !sheet::SaveResultsAsExcelFileIsExcelInstalled(services_.applications,
                                                              services_.dialogs);
      })) {
    trap.step(298, [&] { showMessage(std::string(kNotInstalled)); });
    return true;
  }
  return false;
}

void ExtractionJob::askForParameter(ErrorTrap& trap, Run& run) {
  for (int k = 0; k < static_cast<int>(kPrompts.size()); ++k) {
    if (trap.test(130 + 4 * k, [&] { return run.choices.ruleIndex == kFirstPromptedRule + k; })) {
      trap.step(132 + 4 * k, [&] {
        run.ruleParameter =
            services_.dialogs.inputBox(std::string(kPrompts[k]), applicationTitle(), "");
      });
      return;
    }
  }
}

void ExtractionJob::processFile(ErrorTrap& trap, Run& run, int fileIndex) {
  JobWindow& window = services_.window;
  const JobChoices& choices = run.choices;
  const auto listCount = static_cast<double>(choices.files.size());
  trap.step(160, [&] { window.processEvents(); });
  trap.step(162, [&] { window.setBusy(true); });
  trap.step(164, [&] { window.setProgressValue(static_cast<int>(fileIndex / listCount * 100)); });
  trap.step(166, [&] { run.currentFile = choices.files[static_cast<std::size_t>(fileIndex - 1)]; });
  trap.step(168, [&] { window.setProgressText("Processing: " + GetFileName(run.currentFile)); });
  if (choices.separateFiles) {
    if (choices.saveToFolder) {
      trap.step(174,
                [&] { run.outputPath = separateOutputPath(choices.folderText, run.currentFile); });
    } else {
      trap.step(178, [&] {
        run.outputPath = separateOutputPath(GetFolderPath(run.currentFile), run.currentFile);
      });
    }
    trap.step(180, [&] { removeOldOutput(run, run.outputPath); });
    createResultWorkbook(trap, run, 182, 184);
  }
  trap.step(186, [&] { window.processEvents(); });

  // A file that does not open is reported and skipped: no other workbook of
  // the instance stands in for it.
  sheet::Workbook* sourceWorkbook = nullptr;
  const bool editable = endsWithXlt(run.currentFile);
  const bool opened = trap.step(
      editable ? 190 : 192, [&] { sourceWorkbook = &run.app().open(run.currentFile, editable); });
  if (!opened) return;

  extract(trap, run, *sourceWorkbook);
  // A workbook the job is done with is let go at once, so a long list of
  // files never holds more than the current file and its result.
  releaseWorkbook(run, *sourceWorkbook);
  if (choices.separateFiles) {
    tidyAndSave(trap, run, 256, 258, 264);
    if (run.newWorkbook) releaseWorkbook(run, run.newWorkbook->workbook);
    run.newWorkbook.reset();
  }
}

void ExtractionJob::releaseWorkbook(Run& run, sheet::Workbook& workbook) {
  try {
    run.app().close(workbook);
  } catch (const std::exception&) {
    // Not open any more: nothing to let go.
  }
}

void ExtractionJob::extract(ErrorTrap& trap, Run& run, sheet::Workbook& sourceWorkbook) {
  const int ruleIndex = run.choices.ruleIndex;
  if (ruleIndex < 0 || ruleIndex >= kRuleCount) return;
  const DispatchLines lines = dispatchLines(ruleIndex);

  const std::string& answer = run.ruleParameter;
  const RuleParameterKind kind = kRuleTable[static_cast<std::size_t>(ruleIndex)].parameter;
  if (kind == RuleParameterKind::Text &&
      !trap.test(lines.parameterTest, [&] { return !answer.empty(); })) {
    return;
  }
  if (kind == RuleParameterKind::Position &&
      !trap.test(lines.parameterTest, [&] { return leadingNumber(answer) > 0; })) {
    return;
  }

  FrozenPassWindow passWindow(services_.window, run.choices);
  ReportSink& reports = services_.reports;
  trap.step(lines.call, [&] {
    ResultWorkbook& result = run.result();
    switch (ruleIndex) {
      case 0:
        return extractAlphabetCharacters(sourceWorkbook, result, passWindow, reports);
      case 1:
        return extractNumericCharacters(sourceWorkbook, result, passWindow, reports);
      case 2:
        return extractAlphaNumericCharacters(sourceWorkbook, result, passWindow, reports);
      case 3:
        return extractNonAlphaNumericCharacters(sourceWorkbook, result, passWindow, reports);
      case 4:
        return extractUserDefineCharacters(sourceWorkbook, answer, result, passWindow, reports);
      case 5:
        return extractAfterUserDefineCharacters(sourceWorkbook, answer, result, passWindow,
                                                reports);
      case 6:
        return extractBeforeUserDefineCharacters(sourceWorkbook, answer, result, passWindow,
                                                 reports);
      case 7:
        return extractFirstXCharacters(sourceWorkbook, answerAsInt16(answer), result, passWindow,
                                       reports);
      case 8:
        return extractLastXCharacters(sourceWorkbook, answerAsInt16(answer), result, passWindow,
                                      reports);
      case 9:
        return extractAfterNumericPositionCharacters(sourceWorkbook, answerAsInt16(answer), result,
                                                     passWindow, reports);
      default:
        return extractBeforeNumericPositionCharacters(sourceWorkbook, answerAsInt16(answer), result,
                                                      passWindow, reports);
    }
  });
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
void ExtractionJob::tidyAndSave(ErrorTrap& trap, Run& run, int countLine, int tidyLine,
                                int saveLine) {
  trap.step(countLine, [&] { run.currentSheetCount = run.result().workbook.sheetCount(); });
  if (trap.test(tidyLine, [&] { return run.currentSheetCount > run.initialSheetCount; })) {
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
  trap.step(saveLine, [&] { save(run, run.result().workbook, run.outputPath); });
}

// An old output file is deleted before its new result is made, unless it is
// one of this job's inputs: then it stays, and its save is refused.
void ExtractionJob::removeOldOutput(const Run& run, const std::string& outputPath) {
  if (run.listedInputAt(outputPath) != nullptr) return;
  removeExistingFile(outputPath, [this] { services_.window.processEvents(); });
}

void ExtractionJob::save(const Run& run, sheet::Workbook& workbook, const std::string& outputPath) {
  if (const std::string* input = run.listedInputAt(outputPath)) {
    throw Failure("The result was not saved as " + outputPath + ": that is the input file " +
                  *input + " of this job, which a job never overwrites.");
  }
  workbook.saveAs(outputPath);
  if (resultSaved_) resultSaved_(outputPath);
}

void ExtractionJob::finish(ErrorTrap& trap, Run& run) {
  JobWindow& window = services_.window;
  trap.step(280, [&] { run.app().quit(); });
  trap.step(282, [&] {
    run.newWorkbook.reset();
    run.application.reset();
  });
  trap.step(284, [&] { window.setBusy(false); });
  trap.step(286, [&] { window.setProgressValue(0); });
  trap.step(288, [&] { window.setProgressText("Progress Bar"); });
  trap.step(296, [&] { showMessage("Done."); });
}

void ExtractionJob::showMessage(const std::string& text) {
  services_.dialogs.messageBox(text, Buttons::Ok, Icon::None, applicationTitle());
}

}  // namespace gt
