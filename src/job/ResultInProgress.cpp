#include "job/ResultInProgress.h"

#include <exception>
#include <vector>

#include "core/ErrorNumbers.h"

namespace gt {
void failObjectNotSet() {
  raise(errors::kObjectNotSet);
}

void releaseQuietly(sheet::Application* application, sheet::Workbook& workbook) {
  try {
    if (application != nullptr) application->close(workbook);
  } catch (const std::exception&) {
    // Not open any more: nothing to let go.
  }
}

void createResultWorkbook(ErrorTrap& trap, sheet::Application* application,
                          ResultInProgress& result, int addLine, int countLine) {
  if (result.workbook) releaseQuietly(application, result.workbook->workbook);
  result.workbook.reset();
  trap.step(addLine, [&] {
    if (application == nullptr) failObjectNotSet();
    result.workbook.emplace(asResultWorkbook(application->add()));
  });
  trap.step(countLine, [&] { result.initialSheetCount = result.get().workbook.sheetCount(); });
}

void tidy(ErrorTrap& trap, ResultInProgress& result, const job_steps::TidySteps& steps) {
  trap.step(steps.count, [&] { result.currentSheetCount = result.get().workbook.sheetCount(); });
  if (!trap.test(steps.test, [&] { return result.currentSheetCount > result.initialSheetCount; })) {
    return;
  }
  const std::vector<sheet::Sheet*> blanks =
      result.workbook ? result.workbook->createdBlankSheets : std::vector<sheet::Sheet*>{};
  for (sheet::Sheet* blank : blanks) {
    trap.step(steps.deleteBlank, [&] {
      sheet::Workbook& workbook = result.get().workbook;
      for (int position = workbook.sheetCount(); position >= 1; --position) {
        if (&workbook.sheet(position) == blank) {
          workbook.deleteSheet(position);
          break;
        }
      }
    });
  }
}

}  // namespace gt
