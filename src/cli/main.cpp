// glyphtrawl-batch: the extraction job of the window program, run from the
// command line over the given files and folders.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/BatchArguments.h"
#include "cli/InputFiles.h"
#include "cli/Terminal.h"
#include "cli/TerminalJob.h"
#include "job/ExtractionJob.h"
#include "job/Instance.h"
#include "spreadsheet/Spreadsheet.h"

namespace {

constexpr int kAllSaved = 0;
constexpr int kFailureReported = 1;
constexpr int kUsageError = 2;

int runBatch(gt::cli::BatchArguments arguments) {
  using namespace gt::cli;
  Terminal terminal(stderr);
  FailureCount failures;
  TerminalReportSink reports(terminal, failures);

  std::vector<std::string> files = collectInputFiles(arguments.paths, arguments.extension, reports);
  if (files.empty()) {
    terminal.printBlock("glyphtrawl-batch: no input file was found.");
    return kFailureReported;
  }
  if (arguments.outputFolder) arguments.outputFolder = absolutePath(*arguments.outputFolder);

  TerminalJobWindow window(arguments, std::move(files), terminal);
  TerminalDialogs dialogs(arguments.parameter, terminal, failures);
  gt::sheet::EngineFactory engine;
  gt::ExtractionJob job(gt::JobServices{window, dialogs, reports, engine,
                                        [] { return gt::sheet::isExcelRunning(); }});
  job.onResultSaved([](const std::string& path) {
    std::fputs(path.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
  job.PushButton7_Click();
  terminal.clearProgress();
  return failures.count() == 0 ? kAllSaved : kFailureReported;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const gt::cli::ParsedArguments parsed = gt::cli::parseBatchArguments(arguments);
  if (std::holds_alternative<gt::cli::HelpRequested>(parsed)) {
    std::fputs(gt::cli::helpText().c_str(), stdout);
    return kAllSaved;
  }
  if (const auto* error = std::get_if<gt::cli::UsageError>(&parsed)) {
    std::fprintf(stderr, "glyphtrawl-batch: %s\n%s", error->message.c_str(), gt::cli::kUsage);
    return kUsageError;
  }
  return runBatch(std::get<gt::cli::BatchArguments>(parsed));
}
