#include "cli/BatchArguments.h"

#include <charconv>

#include "extract/RuleTable.h"

namespace gt::cli {
namespace {

std::optional<int> ruleIndexFrom(const std::string& rule) {
  int index = -1;
  const auto parsed = std::from_chars(rule.data(), rule.data() + rule.size(), index);
  if (parsed.ec == std::errc() && parsed.ptr == rule.data() + rule.size()) {
    if (index >= 0 && index < kRuleCount) return index;
    return std::nullopt;
  }
  return ruleIndexByShortName(rule);
}

UsageError usageError(std::string message) {
  return UsageError{std::move(message)};
}

}  // namespace

ParsedArguments parseBatchArguments(const std::vector<std::string>& arguments) {
  BatchArguments parsed;
  bool beside = false;
  bool ruleGiven = false;
  bool pathsOnly = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (pathsOnly || argument.empty() || argument[0] != '-' || argument == "-") {
      parsed.paths.push_back(argument);
      continue;
    }
    if (argument == "--") {
      pathsOnly = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") return HelpRequested{};
    if (argument == "--combined") {
      parsed.combined = true;
      continue;
    }
    if (argument == "--beside") {
      beside = true;
      continue;
    }
    const bool takesValue = argument == "--rule" || argument == "--param" ||
                            argument == "--out-dir" || argument == "--ext";
    if (!takesValue) return usageError("unknown option " + argument);
    if (i + 1 >= arguments.size()) return usageError(argument + " needs a value");
    const std::string& value = arguments[++i];
    if (argument == "--rule") {
      const auto index = ruleIndexFrom(value);
      if (!index) return usageError("unknown rule " + value);
      parsed.ruleIndex = *index;
      ruleGiven = true;
    } else if (argument == "--param") {
      parsed.parameter = value;
    } else if (argument == "--out-dir") {
      parsed.outputFolder = value;
    } else {
      parsed.extension = value;
    }
  }
  if (!ruleGiven) return usageError("--rule is required");
  if (beside == parsed.outputFolder.has_value()) {
    return usageError("give exactly one of --out-dir DIR and --beside");
  }
  if (parsed.paths.empty()) return usageError("no PATH given");
  return parsed;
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
      "  --param TEXT     the answer to the rule's prompt (text, or count or position);\n"
      "                   without it the prompt counts as cancelled\n"
      "  --combined       one combined result workbook instead of one per file\n"
      "  --out-dir DIR    save the results into DIR\n"
      "  --beside         save each result beside its input file\n"
      "  --ext EXT        in a folder PATH, take the files ending in .EXT (default: all)\n"
      "  PATH             a workbook file, or a folder scanned with all its subfolders\n"
      "\n"
      "Each saved result's path goes to standard output, one per line; each failure\n"
      "report goes to standard error. Exit status: 0 when everything was saved, 1 when\n"
      "a failure was reported, 2 for a usage error.\n";
  return text;
}

}  // namespace gt::cli
