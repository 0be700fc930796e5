#pragma once

// What a job works with: the progress display, the dialogs and the report
// sink of the window or the terminal, and the engine that opens workbooks.

#include "core/Dialogs.h"
#include "core/ReportSink.h"
#include "job/JobProgress.h"
#include "job/OpenWorkbooks.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt {

struct JobServices {
  JobProgress& progress;
  Dialogs& dialogs;
  ReportSink& reports;
  sheet::ApplicationFactory& applications;
  // Which listed workbook, or result the job would replace, a spreadsheet
  // program has open; the job warns about it. Empty: the real test.
  OpenWorkbookTest openWorkbooks;
  // Whether the job closes with its "Done." message box. A caller that
  // reports the outcome itself (the batch command) turns it off.
  bool closingMessage = true;
};

}  // namespace gt
