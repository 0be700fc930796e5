// glyphtrawl-batch: the extraction job of the window program, run from the
// command line over the given files and folders.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/BatchCommand.h"
#include "core/BuildConfig.h"
#include "spreadsheet/io/EndingSignals.h"
#include "spreadsheet/io/ResultPlacement.h"

namespace {

void sayStopped(int signal) {
  // A progress line on a terminal is cleared first.
  const char* clear = ::isatty(STDERR_FILENO) == 1 ? "\r\033[K" : "";
  std::fprintf(stderr,
               "%sglyphtrawl-batch: stopped by SIG%s; the result being written was removed, the "
               "results saved before stay.\n",
               clear, sigabbrev_np(signal));
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace gt::cli;
  // A result another run makes from now on is never replaced by this run's.
  gt::sheet::markRunStart();
  gt::sheet::endCleanlyOnSignals(sayStopped);
  // A closed standard output is then a write error that is reported, not a
  // death that leaves the result being written behind.
  std::signal(SIGPIPE, SIG_IGN);
  const BatchCommand::Parsed parsed =
      BatchCommand::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (std::holds_alternative<HelpRequested>(parsed)) {
    std::fputs(helpText().c_str(), stdout);
    return kAllSaved;
  }
  if (std::holds_alternative<VersionRequested>(parsed)) {
    std::printf("glyphtrawl-batch %s\n", gt::kVersion);
    return kAllSaved;
  }
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    std::fprintf(stderr, "glyphtrawl-batch: %s\n%s", error->message.c_str(), kUsage);
    return kUsageError;
  }
  return std::get<BatchCommand>(parsed).execute();
}
