#include "job/ExtractionJob.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ApplicationTitle.h"
#include "core/Locators.h"
#include "core/PathHelpers.h"
#include "extract/RuleTable.h"
#include "job/CombinedFile.h"
#include "job/EngineChecks.h"
#include "job/JobEventDisplay.h"
#include "job/JobRun.h"
#include "job/OutputNames.h"
#include "job/RuleParameter.h"
#include "job/SeparateFiles.h"

namespace gt {
namespace {

constexpr std::string_view kFolderMissing = "Folder does not exist. Please select another folder.";

constexpr int kFirstPromptedRule = 4;

// The listed files, and the earlier results the job would replace: those a
// spreadsheet program may have open.
std::vector<std::string> filesToBeOpen(const JobRequest& request) {
  std::vector<std::string> files = request.files;
  auto folderFor = [&](const std::string& file) {
    return request.besideSource ? folderPathOf(file) : request.outputFolder;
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

}  // namespace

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
  JobRun run(request, services_, resultSaved_);

  trap.step(112, [&] {
    run.application = services_.applications.create();
    // Opening and saving a large workbook take long: the window's events run
    // meanwhile, as they do between the rows of a pass.
    if (run.application) {
      run.application->setEventPump([this] { services_.progress.processEvents(); });
    }
  });
  if (request.combinedFile) prepareCombined(trap, run);
  if (!askForParameter(trap, run)) return;

  JobEventDisplay display(trap, run);
  if (request.combinedFile) {
    extractIntoCombined(trap, run, display);
    saveCombined(trap, run);
  } else {
    extractSeparately(run, display);
  }
  finish(trap, run);
}

bool ExtractionJob::refusesToStart(ErrorTrap& trap, const JobRequest& request) {
  if (request.files.empty()) return true;
  if (trap.test(106, [&] { return !request.besideSource && !isFolder(request.outputFolder); })) {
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
bool ExtractionJob::askForParameter(ErrorTrap& trap, JobRun& run) {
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

void ExtractionJob::finish(ErrorTrap& trap, JobRun& run) {
  JobProgress& progress = services_.progress;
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
