#include "cli/BatchCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "cli/InputFiles.h"
#include "cli/OutputFolder.h"
#include "cli/Terminal.h"
#include "cli/TerminalJob.h"
#include "core/Failure.h"
#include "extract/RuleTable.h"
#include "job/ExtractionJob.h"
#include "job/RuleParameter.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::cli {
namespace {

UsageError usageError(std::string message) {
  return UsageError{std::move(message)};
}

// A rule that takes a parameter needs a usable --param: without one the job
// could only save empty results.
std::optional<UsageError> parameterProblem(Rule rule, const std::optional<std::string>& parameter) {
  const int index = indexOf(rule);
  const std::string name(ruleInfo(rule).shortName);
  if (ruleInfo(rule).parameter == RuleParameterKind::None) return std::nullopt;
  if (!parameter) {
    return usageError("rule " + name + " needs --param (" + *unusableAnswer(index, "") + ")");
  }
  if (const auto problem = unusableAnswer(index, *parameter)) {
    return usageError("--param '" + *parameter + "' cannot be used with rule " + name + ": " +
                      *problem);
  }
  return std::nullopt;
}

// The job's files on standard output, each ended by a NUL byte, for a program
// that shares them out (glyphtrawl-spread).
int printFileList(const std::vector<std::string>& files, bool scanClean, Terminal& terminal) {
  for (const std::string& file : files) std::fwrite(file.c_str(), 1, file.size() + 1, stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    terminal.printBlock(
        "glyphtrawl-batch: the list of files could not be written to standard "
        "output (" +
        std::string(std::strerror(errno)) + ")");
    return kFailureReported;
  }
  return scanClean ? kAllSaved : kFailureReported;
}

// A saved result whose path cannot reach standard output is a failure: the
// caller cannot learn where it went.
void reportUnprinted(Terminal& terminal, FailureCount& failures, const std::string& path) {
  const int error = terminal.printResult(path);
  if (error == 0) return;
  failures.add();
  terminal.printBlock("glyphtrawl-batch: " + path + " was saved, but its path cannot be written " +
                      "to standard output: " + std::strerror(error) + ".");
}

}  // namespace

BatchCommand::Parsed BatchCommand::parse(const std::vector<std::string>& arguments) {
  BatchSettings settings;
  bool pathsOnly = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (pathsOnly || argument.empty() || argument[0] != '-' || argument == "-") {
      settings.paths.push_back(argument);
      continue;
    }
    if (argument == "--") {
      pathsOnly = true;
      continue;
    }
    const BatchOption* option = findOption(argument);
    if (option == nullptr) return usageError("unknown option " + argument);
    std::string value;
    if (!option->valueName.empty()) {
      if (i + 1 >= arguments.size()) return usageError(argument + " needs a value");
      value = arguments[++i];
    }
    if (auto problem = option->apply(settings, value)) return usageError(std::move(*problem));
    if (settings.helpRequested) return HelpRequested{};
    if (settings.versionRequested) return VersionRequested{};
  }
  return checked(std::move(settings));
}

BatchCommand::Parsed BatchCommand::checked(BatchSettings settings) {
  if (!settings.rule) return usageError("--rule is required");
  if (settings.beside == settings.outputFolder.has_value()) {
    return usageError("give exactly one of --out-dir DIR and --beside");
  }
  if (settings.nulSeparated && !settings.filesFrom) return usageError("-0 needs --files-from");
  if (settings.paths.empty() && !settings.filesFrom) return usageError("no PATH given");
  if (auto problem = parameterProblem(*settings.rule, settings.parameter)) return *problem;
  return BatchCommand(std::move(settings));
}

int BatchCommand::execute() const {
  // Listing saves nothing, so it leaves the output folder alone: with a folder
  // of each machine's own it need not exist where the list is made.
  if (settings_.outputFolder && !settings_.listFiles) {
    if (const auto problem = outputFolderProblem(absolutePath(*settings_.outputFolder))) {
      std::fprintf(stderr, "glyphtrawl-batch: %s\n", problem->c_str());
      return kUsageError;
    }
  }
  Terminal terminal(stderr, settings_.quiet);
  FailureCount failures;
  TerminalReportSink reports(terminal, failures);

  const Rule rule = *settings_.rule;
  JobRequest request;
  request.ruleIndex = indexOf(rule);
  if (settings_.parameter && ruleInfo(rule).parameter != RuleParameterKind::None) {
    request.parameter = parameterFromAnswer(request.ruleIndex, *settings_.parameter);
  }
  request.combinedFile = settings_.combined;
  request.besideSource = !settings_.outputFolder;
  if (settings_.outputFolder) request.outputFolder = absolutePath(*settings_.outputFolder);
  request.earlierResults =
      settings_.trash ? sheet::EarlierFile::MoveToTrash : sheet::EarlierFile::Overwrite;
  request.jobs = settings_.jobs > 0
                     ? settings_.jobs
                     : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  std::vector<std::string> paths = settings_.paths;
  if (settings_.filesFrom) {
    try {
      for (std::string& listed : readPathList(*settings_.filesFrom, settings_.nulSeparated)) {
        paths.push_back(std::move(listed));
      }
    } catch (const Failure& failure) {
      terminal.printBlock(std::string("glyphtrawl-batch: ") + failure.what());
      return kFailureReported;
    }
  }
  request.files = collectInputFiles(paths, settings_.extension, reports);
  if (request.files.empty()) {
    terminal.printBlock("glyphtrawl-batch: no input file was found.");
    return kFailureReported;
  }
  if (settings_.listFiles) return printFileList(request.files, failures.count() == 0, terminal);

  TerminalProgress progress(terminal);
  TerminalDialogs dialogs(terminal, failures);
  sheet::EngineFactory engine;
  JobServices services{progress, dialogs, reports, engine, {}};
  services.closingMessage = false;
  ExtractionJob job(std::move(services));
  if (settings_.outputFolder) dialogs.setOutputFolder(request.outputFolder);
  job.onResultSaved([&](const std::string& path) { reportUnprinted(terminal, failures, path); });
  const JobOutcome outcome = job.run(request);
  // The closing note, such as the name the combined result was saved under
  // instead.
  if (outcome.ending == JobOutcome::Ending::Finished && !outcome.note.empty()) {
    terminal.printBlock(outcome.note);
  }
  terminal.clearProgress();
  return failures.count() == 0 ? kAllSaved : kFailureReported;
}

std::string helpText() {
  return std::string(kUsage) +
         "\n"
         "Extracts characters from the displayed text of every used cell of every worksheet\n"
         "of the given workbooks, by one rule, into result workbooks.\n"
         "\n" +
         optionsHelp() +
         "\n"
         "A result is written beside its target and replaces an earlier file of that name\n"
         "only once complete; an input, a result of the same run or a file another run\n"
         "made meanwhile is never overwritten (the new result is named \"NAME (2).EXT\"\n"
         "instead). Each saved result's path goes to standard output, one per line, once\n"
         "it is on disk; each failure report goes to standard error. Ctrl-C, SIGTERM or\n"
         "SIGHUP stop a run cleanly: the result being written is removed.\n"
         "Exit status: 0 when everything was saved, 1 when a failure was reported, 2 for a\n"
         "usage error, such as an output folder that is missing or cannot be written to\n"
         "(nothing is read or written then).\n";
}

}  // namespace gt::cli
