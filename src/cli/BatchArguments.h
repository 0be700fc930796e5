#pragma once

// The command line of glyphtrawl-batch:
//   glyphtrawl-batch --rule RULE [--param TEXT] [--combined]
//                    (--out-dir DIR | --beside) [--ext EXT] PATH...

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gt::cli {

inline constexpr const char* kUsage =
    "usage: glyphtrawl-batch --rule RULE [--param TEXT] [--combined] (--out-dir DIR | --beside)\n"
    "                        [--ext EXT] PATH...\n";

struct BatchArguments {
  int ruleIndex = -1;
  std::optional<std::string> parameter;  // absent: the prompt counts as cancelled
  bool combined = false;
  std::optional<std::string> outputFolder;  // absent: beside each input
  std::optional<std::string> extension;     // absent: every file of a folder
  std::vector<std::string> paths;
};

struct HelpRequested {};

struct UsageError {
  std::string message;
};

using ParsedArguments = std::variant<BatchArguments, HelpRequested, UsageError>;

ParsedArguments parseBatchArguments(const std::vector<std::string>& arguments);

// The text --help prints.
std::string helpText();

}  // namespace gt::cli
