#pragma once

// glyphtrawl-batch: the extraction job of the window program, run from the
// command line over the given files and folders.
//   glyphtrawl-batch --rule RULE [--param TEXT] [--combined]
//                    (--out-dir DIR | --beside) [--ext EXT] [--trash] [--jobs N]
//                    [--files-from FILE [-0]] [--quiet] [--list-files] PATH...

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "extract/Rule.h"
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

  // The options of a command line (without the program name). The rule's
  // parameter is checked here, so a job never starts with one that cannot
  // work.
  static Parsed parse(const std::vector<std::string>& arguments);

  // Runs the job: each saved result's path on standard output, reports and
  // notes on standard error. Returns the exit status.
  int execute() const;

 private:
  Rule rule_ = Rule::Alphabet;
  std::optional<std::string> parameter_;
  bool combined_ = false;
  std::optional<std::string> outputFolder_;  // absent: beside each input
  std::optional<std::string> extension_;     // absent: every file of a folder
  bool trash_ = false;
  int jobs_ = 0;  // 0: one per core
  std::optional<std::string> filesFrom_;
  bool nulSeparated_ = false;
  bool quiet_ = false;      // no progress lines
  bool listFiles_ = false;  // print the input files instead of working on them
  std::vector<std::string> paths_;
};

// The text --help prints.
std::string helpText();

}  // namespace gt::cli
