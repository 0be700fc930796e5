#pragma once

// glyphtrawl-batch: the extraction job of the window program, run from the
// command line over the given files and folders.
//   glyphtrawl-batch --rule RULE [--param TEXT] [--combined]
//                    (--out-dir DIR | --beside) [--ext EXT] [--trash] [--jobs N]
//                    [--files-from FILE [-0]] PATH...

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/BatchOptions.h"
#include "job/JobRequest.h"

namespace gt::cli {

inline constexpr const char* kUsage =
    "usage: glyphtrawl-batch --rule RULE [--param TEXT] [--combined] (--out-dir DIR | --beside)\n"
    "                        [--ext EXT] [--trash] [--jobs N] [--files-from FILE [-0]] [--quiet]\n"
    "                        [--list-files] [PATH...]\n";

// Exit statuses.
inline constexpr int kAllSaved = 0;
inline constexpr int kFailureReported = 1;
inline constexpr int kUsageError = 2;

struct HelpRequested {};
struct VersionRequested {};

struct UsageError {
  std::string message;
};

class BatchCommand {
 public:
  using Parsed = std::variant<BatchCommand, HelpRequested, VersionRequested, UsageError>;

  // The options of a command line (without the program name), read by the
  // option table (BatchOptions.h). The rule's parameter is checked here, so a
  // job never starts with one that cannot work.
  static Parsed parse(const std::vector<std::string>& arguments);

  // Runs the job: each saved result's path on standard output, reports and
  // notes on standard error. Returns the exit status.
  int execute() const;

 private:
  explicit BatchCommand(BatchSettings settings) : settings_(std::move(settings)) {}

  // The settings checked as a whole: a rule, one place for the results, a
  // usable parameter, something to read.
  static Parsed checked(BatchSettings settings);

  BatchSettings settings_;
};

// The text --help prints.
std::string helpText();

}  // namespace gt::cli
