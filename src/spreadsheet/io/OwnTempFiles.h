#pragma once

// The names of the temporary files written beside results, and the clean-up
// of those that a process ended at once (SIGKILL, a power cut) left behind.
// A name tells which process made it: ".NAME.glyphtrawl-PID-BOOT-START-XXXXXX",
// with the process id, the start of the machine's boot and the process's
// start time since, so a later run knows when its maker is gone.

#include <string>

namespace gt::sheet {

// The mkstemp pattern for a temporary file beside target, marked with this
// process.
std::string tempFilePatternBeside(const std::string& target);

enum class TempFileMaker {
  NotOurs,        // not a name of exactly our pattern
  Running,        // the process that made it runs
  Gone,           // the process that made it has ended
  OfAnotherBoot,  // made before the machine last started, or on another machine
};

// Who made a file of this name.
TempFileMaker makerOfTempName(const std::string& name);

// Removes, once per process for each folder, the orphaned temporary files of
// our own kind in folder; nothing else is touched, and failures are ignored.
void removeOrphanedTempFilesOnce(const std::string& folder);

}  // namespace gt::sheet
