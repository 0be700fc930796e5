#include "cli/BatchOptions.h"

#include <array>
#include <charconv>

#include "extract/RuleTable.h"

namespace gt::cli {
namespace {

// Where the help of an option begins, and the least room after its name.
constexpr std::size_t kHelpColumn = 19;
constexpr std::size_t kLeastGap = 2;

using Result = std::optional<std::string>;

std::optional<Rule> ruleFrom(const std::string& rule) {
  int index = -1;
  const auto parsed = std::from_chars(rule.data(), rule.data() + rule.size(), index);
  if (parsed.ec == std::errc() && parsed.ptr == rule.data() + rule.size()) return ruleAt(index);
  return ruleByShortName(rule);
}

// An option that sets a flag, and one that keeps its value as given.
template <bool BatchSettings::*flag>
Result setFlag(BatchSettings& settings, const std::string&) {
  settings.*flag = true;
  return std::nullopt;
}

template <std::optional<std::string> BatchSettings::*field>
Result keepValue(BatchSettings& settings, const std::string& value) {
  settings.*field = value;
  return std::nullopt;
}

Result takeRule(BatchSettings& settings, const std::string& value) {
  const auto rule = ruleFrom(value);
  if (!rule) return "unknown rule " + value;
  settings.rule = *rule;
  return std::nullopt;
}

Result takeJobs(BatchSettings& settings, const std::string& value) {
  int jobs = 0;
  const auto parsed = std::from_chars(value.data(), value.data() + value.size(), jobs);
  if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() || jobs < 1) {
    return "--jobs needs a whole number from 1 up";
  }
  settings.jobs = jobs;
  return std::nullopt;
}

// The numbers of the first and the last rule that take a kind of parameter.
std::string rulesTaking(RuleParameterKind kind) {
  int first = -1;
  int last = -1;
  for (const RuleInfo& rule : kRuleTable) {
    if (rule.parameter != kind) continue;
    if (first < 0) first = indexOf(rule.rule);
    last = indexOf(rule.rule);
  }
  return "rules " + std::to_string(first) + " to " + std::to_string(last);
}

// The help of --rule: every rule by number and name.
std::string ruleHelp() {
  std::string help = "the rule, by index 0.." + std::to_string(kRuleCount - 1) + " or by name:";
  for (const RuleInfo& rule : kRuleTable) {
    const int index = indexOf(rule.rule);
    help += "\n  " + std::to_string(index) + (index < 10 ? "  " : " ") +
            std::string(rule.shortName) + "  (" + std::string(rule.caption) + ")";
  }
  return help;
}

std::string parameterHelp() {
  return "the answer to the rule's prompt: the text for " + rulesTaking(RuleParameterKind::Text) +
         ", a\nwhole number from 1 to 32767 for " + rulesTaking(RuleParameterKind::Position);
}

constexpr std::array<BatchOption, 15> kOptions{{
    {"--rule", "", "RULE", "", takeRule, ruleHelp},
    {"--param", "", "TEXT", "", keepValue<&BatchSettings::parameter>, parameterHelp},
    {"--combined", "", "", "one combined result workbook instead of one per file",
     setFlag<&BatchSettings::combined>, nullptr},
    {"--out-dir", "", "DIR", "save the results into DIR", keepValue<&BatchSettings::outputFolder>,
     nullptr},
    {"--beside", "", "", "save each result beside its input file", setFlag<&BatchSettings::beside>,
     nullptr},
    {"--ext", "", "EXT", "in a folder PATH, take the files ending in .EXT (default: all)",
     keepValue<&BatchSettings::extension>, nullptr},
    {"--trash", "", "", "move an earlier result that a new one replaces to the trash",
     setFlag<&BatchSettings::trash>, nullptr},
    {"--jobs", "", "N",
     "work on N files at once (default: one per core); results and\n"
     "messages come in list order whatever N is",
     takeJobs, nullptr},
    {"--files-from", "", "FILE",
     "also take the paths listed in FILE (- for standard input),\n"
     "one a line",
     keepValue<&BatchSettings::filesFrom>, nullptr},
    {"-0", "", "", "the list of --files-from is NUL-separated (find -print0)",
     setFlag<&BatchSettings::nulSeparated>, nullptr},
    {"--quiet", "", "", "no progress lines; failures and warnings are still reported",
     setFlag<&BatchSettings::quiet>, nullptr},
    {"--list-files", "", "",
     "only print the paths of the files the job would work on, each\n"
     "ended by a NUL byte (as glyphtrawl-spread shares them out);\n"
     "no workbook is read or written",
     setFlag<&BatchSettings::listFiles>, nullptr},
    {"--help", "-h", "", "print this help and exit", setFlag<&BatchSettings::helpRequested>,
     nullptr},
    {"--version", "", "", "print the version and exit", setFlag<&BatchSettings::versionRequested>,
     nullptr},
    {"PATH", "", "", "a workbook file, or a folder scanned with all its subfolders", nullptr,
     nullptr},
}};

void appendHelpLines(std::string& text, std::string_view label, std::string_view help) {
  std::string line = "  " + std::string(label);
  line.append(line.size() + kLeastGap > kHelpColumn ? kLeastGap : kHelpColumn - line.size(), ' ');
  for (;;) {
    const std::size_t end = help.find('\n');
    text += line + std::string(help.substr(0, end)) + "\n";
    if (end == std::string_view::npos) return;
    help.remove_prefix(end + 1);
    line.assign(kHelpColumn, ' ');
  }
}

}  // namespace

std::span<const BatchOption> batchOptions() {
  return kOptions;
}

const BatchOption* findOption(std::string_view argument) {
  for (const BatchOption& option : kOptions) {
    if (option.apply != nullptr && (argument == option.name || argument == option.alias)) {
      return &option;
    }
  }
  return nullptr;
}

std::string optionsHelp() {
  std::string text;
  for (const BatchOption& option : kOptions) {
    const std::string help =
        option.helpFromRules != nullptr ? option.helpFromRules() : std::string(option.help);
    if (help.empty()) continue;
    std::string label(option.name);
    if (!option.alias.empty()) label = std::string(option.alias) + ", " + label;
    if (!option.valueName.empty()) label += " " + std::string(option.valueName);
    appendHelpLines(text, label, help);
  }
  return text;
}

}  // namespace gt::cli
