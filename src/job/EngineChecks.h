#pragma once

// Whether the spreadsheet engine can start: tested once at start-up, where a
// failure ends the program, and before every job, where it ends the job.
// Both name the reason the engine gave.

#include <optional>
#include <string>

#include "core/Dialogs.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt {

// Why the engine cannot start here, or nothing when it can. The engine is
// created and dropped at once.
std::optional<std::string> engineStartFailure(sheet::ApplicationFactory& factory);

// "The spreadsheet engine could not start: " and the reason.
std::string engineStartFailureMessage(const std::string& reason);

// The start-up test: when the engine cannot start, shows "Error 842001."
// with the reason and the advice, and returns false; the program then ends.
bool engineStartsAtStartUp(sheet::ApplicationFactory& factory, Dialogs& dialogs);

}  // namespace gt
