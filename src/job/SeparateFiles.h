#pragma once

// Separate files: one result workbook per listed file, saved beside its
// input or into the chosen folder.

#include "job/JobEventDisplay.h"
#include "job/JobRun.h"

namespace gt {

// Worker threads do each file's work, up to the writing of its result beside
// its target; this thread shows what they did, file after file, and gives
// each result its name, so names and reports come in list order whatever the
// number of threads.
void extractSeparately(JobRun& run, JobEventDisplay& display);

}  // namespace gt
