#pragma once

// A result workbook being filled, from its creation to the clean-up of the
// blank sheets it was created with.

#include <optional>

#include "core/ErrorTrap.h"
#include "extract/WorksheetPass.h"
#include "job/JobSteps.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt {

[[noreturn]] void failObjectNotSet();

// The workbook and the sheet counts that its clean-up compares.
struct ResultInProgress {
  std::optional<ResultWorkbook> workbook;
  int initialSheetCount = 0;
  int currentSheetCount = 0;

  ResultWorkbook& get() {
    if (!workbook) failObjectNotSet();
    return *workbook;
  }
};

// Closes workbook in application, if it is still open there.
void releaseQuietly(sheet::Application* application, sheet::Workbook& workbook);

// A workbook that cannot be made leaves no earlier file's workbook to be
// filled and saved again under this file's name.
void createResultWorkbook(ErrorTrap& trap, sheet::Application* application,
                          ResultInProgress& result, int addLine, int countLine);

// The clean-up deletes exactly the blank sheets the result workbook was
// created with, and only when a result sheet was added, so every result sheet
// is kept and the workbook never loses its last sheet.
void tidy(ErrorTrap& trap, ResultInProgress& result, const job_steps::TidySteps& steps);

}  // namespace gt
