#include "extract/PassSkeleton.h"

#include <vector>

#include "core/Failure.h"
#include "core/PathHelpers.h"
#include "core/text/Utf8.h"
#include "extract/ResultSheetNaming.h"
#include "extract/RuleTable.h"

namespace gt {
namespace {

// The error number of a statement that uses an object reference that was
// never set (here: the result sheet when adding it failed).
constexpr long kObjectNotSet = 91;

constexpr std::string_view kTextFormat = "@";

// The caption shows the row on every hundredth row only.
constexpr std::int32_t kCaptionRowStep = 100;

std::string resultSheetName(const std::string& workbookName, const sheet::Sheet& worksheet,
                            OutputMode mode) {
  if (mode == OutputMode::CombinedFile) {
    return GetFileName(RemoveExtension(workbookName)) + "_" + worksheet.name();
  }
  return worksheet.name();
}

// The columns of a row that can hold a non-empty text, up to last column.
// Visiting only those gives the same results as visiting every column, since
// empty texts are skipped.
void columnsToVisit(const sheet::Sheet& worksheet, std::int32_t row, std::int32_t lastColumn,
                    std::vector<std::int32_t>& columns, ErrorTrap& trap) {
  const bool listed = trap.step(126, [&] { worksheet.usedColumns(row, columns); });
  if (!listed) {
    columns.clear();
    for (std::int32_t column = 1; column <= lastColumn; ++column) columns.push_back(column);
  }
}

}  // namespace

std::string passLocator(std::string_view procedureName) {
  std::string locator = "in Glyphtrawl2021/08/31.Siftwork.";
  locator.append(procedureName);
  locator.push_back(' ');
  return locator;
}

PassCell::PassCell(ResultWorkbook& result, OutputMode mode)
    : resultWorkbook_(result), mode_(mode) {}

bool PassCell::readText(const sheet::Sheet& source, std::int32_t row, std::int32_t column) {
  source_ = &source;
  row_ = row;
  column_ = column;
  textRead_ = false;
  source.text(row, column, text8_);
  text::utf8ToUtf16(text8_, text16_);
  textRead_ = true;
  return !text8_.empty();
}

std::u16string_view PassCell::text() {
  if (!textRead_) {
    source_->text(row_, column_, text8_);
    text::utf8ToUtf16(text8_, text16_);
    textRead_ = true;
  }
  return text16_;
}

sheet::Sheet& PassCell::separateTarget() {
  if (resultSheet_ == nullptr) {
    throw Failure("Object variable or With block variable not set", kObjectNotSet);
  }
  return *resultSheet_;
}

sheet::Sheet& PassCell::combinedTarget() {
  return resultWorkbook_.workbook.sheet(1);
}

void PassCell::writeSeparate(std::u16string_view result) {
  text::utf16ToUtf8(result, result8_);
  separateTarget().setValue(row_, column_, result8_);
}

void PassCell::writeCombined(std::u16string_view result) {
  text::utf16ToUtf8(result, result8_);
  combinedTarget().setValue(row_, column_, result8_);
}

void PassCell::setTextFormatSeparate() {
  separateTarget().setNumberFormat(row_, column_, kTextFormat);
}

void PassCell::setTextFormatCombined() {
  combinedTarget().setNumberFormat(row_, column_, kTextFormat);
}

namespace {

std::unique_ptr<CellSteps> stepsOf(Rule rule, const RuleParameter& parameter) {
  switch (rule) {
    case Rule::AfterText:
    case Rule::BeforeText:
      return userTextSteps(rule, parameter);
    case Rule::FirstX:
    case Rule::LastX:
    case Rule::AfterPosition:
    case Rule::BeforePosition:
      return countSteps(rule, parameter);
    default:
      return characterClassSteps(rule, parameter);
  }
}

}  // namespace

bool runWorksheetPass(Rule rule, const RuleParameter& parameter, OutputMode mode,
                      sheet::Workbook& source, ResultWorkbook& result, PassProgress& progress,
                      ReportSink& reports) {
  const std::unique_ptr<CellSteps> steps = stepsOf(rule, parameter);
  ErrorTrap trap(reports, passLocator(ruleInfo(rule).procedureName));
  std::string workbookName;
  trap.step(100, [&] { workbookName = GetFileName(source.name()); });
  trap.step(102, [&] { progress.setProgressText("Processing: " + workbookName); });
  trap.step(104, [&] { progress.refresh(); });

  std::vector<sheet::Sheet*> worksheets;
  if (!trap.step(106, [&] { worksheets = source.worksheets(); })) return false;

  bool complete = true;
  PassCell cell(result, mode);
  std::vector<std::int32_t> columns;
  std::string caption;
  sheet::Sheet* resultSheet = nullptr;
  std::int32_t lastRow = 0;
  std::int32_t lastColumn = 0;
  for (sheet::Sheet* worksheet : worksheets) {
    resultSheet = nullptr;
    complete &= trap.step(108, [&] { resultSheet = &result.workbook.addSheetBefore(1); });
    cell.setResultSheet(resultSheet);
    // A name that cannot be given leaves the sheet under its own name: the
    // result still holds it.
    trap.step(110, [&] {
      if (resultSheet == nullptr) {
        throw Failure("Object variable or With block variable not set", kObjectNotSet);
      }
      nameResultSheet(result, *resultSheet, resultSheetName(workbookName, *worksheet, mode));
    });
    complete &= trap.step(112, [&] { lastRow = worksheet->lastRow(); });
    complete &= trap.step(114, [&] { lastColumn = worksheet->lastColumn(); });

    for (std::int32_t row = 1; row <= lastRow; ++row) {
      if (trap.test(118, [&] { return row % kCaptionRowStep == 0; })) {
        trap.step(120, [&] {
          caption.assign("Processing: row ");
          caption.append(std::to_string(row));
          caption.append(" in ");
          caption.append(workbookName);
          progress.setProgressText(caption);
        });
        trap.step(122, [&] { progress.refresh(); });
      }
      trap.step(124, [&] { progress.processEvents(); });

      columnsToVisit(*worksheet, row, lastColumn, columns, trap);
      for (std::int32_t column : columns) {
        if (column > lastColumn) break;
        if (!trap.test(128, [&] { return cell.readText(*worksheet, row, column); })) continue;
        steps->run(cell, trap);
      }
    }
  }
  return complete;
}

}  // namespace gt
