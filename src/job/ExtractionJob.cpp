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
#include "job/JobSteps.h"
#include "job/OutputNames.h"
#include "job/RuleParameter.h"
#include "job/SeparateFiles.h"

namespace gt {
namespace {

// The listed files, and the earlier results the job would replace: those a
// spreadsheet program may have open.
std::vector<std::string> filesToBeOpen(const JobRequest& request) {
  std::vector<std::string> files = request.files;
  for (std::string& result : expectedResultPaths(request)) files.push_back(std::move(result));
  return files;
}

}  // namespace

ExtractionJob::ExtractionJob(JobServices services) : services_(std::move(services)) {
  if (!services_.openWorkbooks) services_.openWorkbooks = firstOpenWorkbook;
}

JobOutcome ExtractionJob::run(const JobRequest& request) {
  if (isRunning_) return {};
  isRunning_ = true;
  JobOutcome outcome = runJob(request);
  isRunning_ = false;
  return outcome;
}

JobOutcome ExtractionJob::runJob(const JobRequest& request) {
  ErrorTrap trap(services_.reports, locators::locatorOf(locators::kStartExtracting));
  if (refusesToStart(trap, request)) return {};
  JobRun run(request, services_, resultSaved_);

  trap.step(job_steps::kCreateEngine, [&] {
    run.application = services_.applications.create();
    // Opening and saving a large workbook take long: the window's events run
    // meanwhile, as they do between the rows of a pass.
    if (run.application) {
      run.application->setEventPump([this] { services_.progress.processEvents(); });
    }
  });
  if (request.combinedFile) prepareCombined(trap, run);
  if (!askForParameter(trap, run)) return {JobOutcome::Ending::Cancelled, {}};

  JobEventDisplay display(trap, run);
  if (request.combinedFile) {
    extractIntoCombined(trap, run, display);
    saveCombined(trap, run);
  } else {
    extractSeparately(run, display);
  }
  finish(trap, run);
  return {JobOutcome::Ending::Finished, run.note};
}

bool ExtractionJob::refusesToStart(ErrorTrap& trap, const JobRequest& request) {
  if (request.files.empty()) return true;
  if (trap.test(job_steps::kFolderMissingTest,
                [&] { return !request.besideSource && !isFolder(request.outputFolder); })) {
    trap.step(job_steps::kFolderMissingMessage,
              [&] { showMessage(std::string(kOutputFolderMissing)); });
    return true;
  }
  if (trap.test(job_steps::kOpenWorkbookWarning, [&] {
        const std::optional<std::string> open = services_.openWorkbooks(filesToBeOpen(request));
        return open && declinesOpenWorkbookWarning(services_.dialogs, *open);
      })) {
    return true;
  }
  std::optional<std::string> reason;
  if (trap.test(job_steps::kEngineStartTest, [&] {
        reason = engineStartFailure(services_.applications);
        return reason.has_value();
      })) {
    trap.step(job_steps::kEngineStartMessage,
              [&] { showMessage(engineStartFailureMessage(reason.value_or(""))); });
    return true;
  }
  return false;
}

// A parameter the request brings is taken as it is. Otherwise the answer to
// the prompt is checked before any file is touched: Cancel ends the job as a
// declined warning does, an answer that cannot work ends it with one message
// that says what is allowed. False when the job ends here.
bool ExtractionJob::askForParameter(ErrorTrap& trap, JobRun& run) {
  const int ruleIndex = run.request.ruleIndex;
  for (int k = 0; k < kRuleCount - firstPromptedRule(); ++k) {
    const int apart = job_steps::kParameterStepsApart * k;
    if (!trap.test(job_steps::kFirstParameterTest + apart,
                   [&] { return ruleIndex == firstPromptedRule() + k; })) {
      continue;
    }
    if (run.request.parameter) {
      run.parameter = *run.request.parameter;
      return true;
    }
    std::optional<std::string> answer;
    trap.step(job_steps::kFirstParameterPrompt + apart, [&] {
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
  trap.step(job_steps::kQuitEngine, [&] { run.tellSaved(); });
  trap.step(job_steps::kQuitEngine, [&] {
    if (!run.application) failObjectNotSet();
    run.application->quit();
  });
  trap.step(job_steps::kReleaseEngine, [&] {
    run.combined.workbook.reset();
    run.application.reset();
  });
  trap.step(job_steps::kNotBusy, [&] { progress.setBusy(false); });
  trap.step(job_steps::kResetProgress, [&] { progress.setProgressValue(0); });
  trap.step(job_steps::kResetCaption, [&] { progress.setProgressText("Progress Bar"); });
  if (!services_.closingMessage) return;
  trap.step(job_steps::kDoneMessage,
            [&] { showMessage(run.note.empty() ? "Done." : "Done.\r\r" + run.note); });
}

void ExtractionJob::showMessage(const std::string& text) {
  services_.dialogs.messageBox(text, Buttons::Ok, Icon::None, applicationTitle());
}

}  // namespace gt
