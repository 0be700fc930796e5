#include "cli/BatchCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <thread>

#include "cli/InputFiles.h"
#include "cli/Terminal.h"
#include "cli/TerminalJob.h"
#include "core/Failure.h"
#include "extract/RuleTable.h"
#include "job/ExtractionJob.h"
#include "job/RuleParameter.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::cli {
namespace {

std::optional<Rule> ruleFrom(const std::string& rule) {
  int index = -1;
  const auto parsed = std::from_chars(rule.data(), rule.data() + rule.size(), index);
  if (parsed.ec == std::errc() && parsed.ptr == rule.data() + rule.size()) return ruleAt(index);
  return ruleByShortName(rule);
}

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
  BatchCommand command;
  bool beside = false;
  bool ruleGiven = false;
  bool pathsOnly = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (pathsOnly || argument.empty() || argument[0] != '-' || argument == "-") {
      command.paths_.push_back(argument);
      continue;
    }
    if (argument == "--") {
      pathsOnly = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") return HelpRequested{};
    if (argument == "--combined") {
      command.combined_ = true;
      continue;
    }
    if (argument == "--beside") {
      beside = true;
      continue;
    }
    if (argument == "--trash") {
      command.trash_ = true;
      continue;
    }
    if (argument == "-0") {
      command.nulSeparated_ = true;
      continue;
    }
    const bool takesValue = argument == "--rule" || argument == "--param" ||
                            argument == "--out-dir" || argument == "--ext" ||
                            argument == "--jobs" || argument == "--files-from";
    if (!takesValue) return usageError("unknown option " + argument);
    if (i + 1 >= arguments.size()) return usageError(argument + " needs a value");
    const std::string& value = arguments[++i];
    if (argument == "--rule") {
      const auto rule = ruleFrom(value);
      if (!rule) return usageError("unknown rule " + value);
      command.rule_ = *rule;
      ruleGiven = true;
    } else if (argument == "--param") {
      command.parameter_ = value;
    } else if (argument == "--out-dir") {
      command.outputFolder_ = value;
    } else if (argument == "--jobs") {
      int jobs = 0;
      const auto parsed = std::from_chars(value.data(), value.data() + value.size(), jobs);
      if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() || jobs < 1) {
        return usageError("--jobs needs a whole number from 1 up");
      }
      command.jobs_ = jobs;
    } else if (argument == "--files-from") {
      command.filesFrom_ = value;
    } else {
      command.extension_ = value;
    }
  }
  if (!ruleGiven) return usageError("--rule is required");
  if (beside == command.outputFolder_.has_value()) {
    return usageError("give exactly one of --out-dir DIR and --beside");
  }
  if (command.nulSeparated_ && !command.filesFrom_) return usageError("-0 needs --files-from");
  if (command.paths_.empty() && !command.filesFrom_) return usageError("no PATH given");
  if (auto problem = parameterProblem(command.rule_, command.parameter_)) return *problem;
  return command;
}

int BatchCommand::execute() const {
  Terminal terminal(stderr);
  FailureCount failures;
  TerminalReportSink reports(terminal, failures);

  JobRequest request;
  request.ruleIndex = indexOf(rule_);
  request.combinedFile = combined_;
  request.besideSource = !outputFolder_;
  if (outputFolder_) request.outputFolder = absolutePath(*outputFolder_);
  request.earlierResults = trash_ ? sheet::EarlierFile::MoveToTrash : sheet::EarlierFile::Overwrite;
  request.jobs =
      jobs_ > 0 ? jobs_ : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  std::vector<std::string> paths = paths_;
  if (filesFrom_) {
    try {
      for (std::string& listed : readPathList(*filesFrom_, nulSeparated_)) {
        paths.push_back(std::move(listed));
      }
    } catch (const Failure& failure) {
      terminal.printBlock(std::string("glyphtrawl-batch: ") + failure.what());
      return kFailureReported;
    }
  }
  request.files = collectInputFiles(paths, extension_, reports);
  if (request.files.empty()) {
    terminal.printBlock("glyphtrawl-batch: no input file was found.");
    return kFailureReported;
  }

  TerminalProgress progress(terminal);
  TerminalDialogs dialogs(parameter_, terminal, failures);
  sheet::EngineFactory engine;
  ExtractionJob job(JobServices{progress, dialogs, reports, engine, {}});
  if (outputFolder_) dialogs.setOutputFolder(request.outputFolder);
  job.onResultSaved([&](const std::string& path) { reportUnprinted(terminal, failures, path); });
  job.run(request);
  terminal.clearProgress();
  return failures.count() == 0 ? kAllSaved : kFailureReported;
}

std::string helpText() {
  std::string text = kUsage;
  text +=
      "\n"
      "Extracts characters from the displayed text of every used cell of every worksheet\n"
      "of the given workbooks, by one rule, into result workbooks.\n"
      "\n"
      "  --rule RULE      the rule, by index 0..10 or by name:\n";
  for (int index = 0; index < kRuleCount; ++index) {
    const RuleInfo& rule = kRuleTable[static_cast<std::size_t>(index)];
    text += "                     " + std::to_string(index) + (index < 10 ? "  " : " ") +
            std::string(rule.shortName) + "  (" + std::string(rule.caption) + ")\n";
  }
  text +=
      "  --param TEXT     the answer to the rule's prompt: the text for rules 4 to 6, a\n"
      "                   whole number from 1 to 32767 for rules 7 to 10\n"
      "  --combined       one combined result workbook instead of one per file\n"
      "  --out-dir DIR    save the results into DIR\n"
      "  --beside         save each result beside its input file\n"
      "  --ext EXT        in a folder PATH, take the files ending in .EXT (default: all)\n"
      "  --trash          move an earlier result that a new one replaces to the trash\n"
      "  --jobs N         work on N files at once (default: one per core); results and\n"
      "                   messages come in list order whatever N is\n"
      "  --files-from FILE  also take the paths listed in FILE (- for standard input),\n"
      "                   one a line, or NUL-separated with -0 (find -print0)\n"
      "  PATH             a workbook file, or a folder scanned with all its subfolders\n"
      "\n"
      "A result is written beside its target and replaces an earlier file of that name\n"
      "only once complete; an input, a result of the same run or a file another run\n"
      "made meanwhile is never overwritten (the new result is named \"NAME (2).EXT\"\n"
      "instead). Each saved result's path goes to standard output, one per line, once\n"
      "it is on disk; each failure report goes to standard error. Ctrl-C, SIGTERM or\n"
      "SIGHUP stop a run cleanly: the result being written is removed.\n"
      "Exit status: 0 when everything was saved, 1 when a failure was reported, 2 for a\n"
      "usage error (nothing is read or written then).\n";
  return text;
}

}  // namespace gt::cli
