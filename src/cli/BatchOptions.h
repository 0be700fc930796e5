#pragma once

// The options of glyphtrawl-batch in one table: each entry parses its option
// and gives its lines of --help, so the two cannot drift. Adding an option is
// adding an entry (and its field in BatchSettings).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "extract/Rule.h"

namespace gt::cli {

// What the command line says, before it is checked as a whole.
struct BatchSettings {
  std::optional<Rule> rule;
  std::optional<std::string> parameter;
  bool combined = false;
  bool beside = false;
  std::optional<std::string> outputFolder;  // absent: beside each input
  std::optional<std::string> extension;     // absent: every file of a folder
  bool trash = false;
  int jobs = 0;  // 0: one per core
  std::optional<std::string> filesFrom;
  bool nulSeparated = false;
  bool quiet = false;      // no progress lines
  bool listFiles = false;  // print the input files instead of working on them
  bool helpRequested = false;
  bool versionRequested = false;
  std::vector<std::string> paths;
};

// One entry of the table. An entry without apply is an operand (PATH): it is
// only shown.
struct BatchOption {
  std::string_view name;
  std::string_view alias;      // another spelling, or empty
  std::string_view valueName;  // the value it takes, or empty for a flag
  // Its lines of --help after the name, '\n' between them; empty: not shown.
  std::string_view help;
  // Takes the option (and its value) into settings; the usage error's
  // message when the value cannot be used.
  std::optional<std::string> (*apply)(BatchSettings& settings, const std::string& value);
  // Makes the help from the rule table instead (the rules, their numbers),
  // or null.
  std::string (*helpFromRules)();
};

std::span<const BatchOption> batchOptions();

// The option spelled argument, if any (operands are never found).
const BatchOption* findOption(std::string_view argument);

// The options part of --help: an entry's other spelling, name and value, its
// help from the nineteenth column on.
std::string optionsHelp();

}  // namespace gt::cli
