// glyphtrawl-batch: the extraction job of the window program, run from the
// command line over the given files and folders.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/BatchCommand.h"
#include "core/BuildConfig.h"

int main(int argc, char** argv) {
  using namespace gt::cli;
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
