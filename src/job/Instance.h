#pragma once

// Whether the user's own spreadsheet application already runs (a warning
// before a job), and whether the engine can be created at all (at start-up
// and before every job).

#include <string>

#include "core/Dialogs.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::sheet {

// True when a LibreOffice process (soffice.bin) of the current user runs,
// found by reading procRoot (/proc). Nothing is attached to or started; any
// failure to look counts as not running.
bool isExcelRunning(const std::string& procRoot = "/proc");

// Warns when excelRunning: Yes/No box, no icon, the application title.
// Returns true when the job is to be cancelled (any answer but Yes).
bool cancelIfExcelOpen(Dialogs& dialogs, bool excelRunning);

// The same with isExcelRunning() asked first.
bool cancelIfExcelOpen(Dialogs& dialogs);

// The start-up test: creates the application and drops it at once. When
// creation fails (or yields nothing), shows the five-paragraph advice and
// returns false; the caller then ends the program. True otherwise.
bool checkExcelInstance(ApplicationFactory& factory, Dialogs& dialogs);

// The test before each job: the same creation; when it fails (or yields
// nothing), shows "Excel is not installed ..." and returns false.
bool SaveResultsAsExcelFileIsExcelInstalled(ApplicationFactory& factory, Dialogs& dialogs);

// The message texts, exactly as the boxes show them.
extern const char kExcelOpenWarning[];
extern const char kExcelInstanceAdvice[];
extern const char kExcelNotInstalledMessage[];

}  // namespace gt::sheet
