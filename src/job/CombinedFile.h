#pragma once

// The combined file: one result workbook that takes a result sheet for every
// worksheet of every listed file, saved beside the first listed file or into
// the chosen folder.

#include "core/ErrorTrap.h"
#include "job/JobEventDisplay.h"
#include "job/JobRun.h"

namespace gt {

// Creates the combined result workbook and works out where it goes.
void prepareCombined(ErrorTrap& trap, JobRun& run);

// Worker threads open the listed files ahead; this thread extracts each into
// the one result, in list order.
void extractIntoCombined(ErrorTrap& trap, JobRun& run, JobEventDisplay& display);

// Cleans up the combined result workbook and saves it.
void saveCombined(ErrorTrap& trap, JobRun& run);

}  // namespace gt
