#include "extract/PassSkeleton.h"

#include <functional>
#include <memory>
#include <vector>

#include "core/ErrorNumbers.h"
#include "core/Locators.h"
#include "core/PathHelpers.h"
#include "core/text/Utf8.h"
#include "extract/PassSteps.h"
#include "extract/ResultSheetNaming.h"
#include "extract/RuleTable.h"
#include "spreadsheet/model/CellStore.h"

namespace gt {
namespace {

constexpr std::string_view kTextFormat = "@";

// The caption shows the row on every hundredth row only.
constexpr std::int32_t kCaptionRowStep = 100;

std::string resultSheetName(const std::string& workbookName, const sheet::Sheet& worksheet,
                            OutputMode mode) {
  if (mode == OutputMode::CombinedFile) {
    return fileNameOfPath(withoutExtension(workbookName)) + "_" + worksheet.name();
  }
  return worksheet.name();
}

// The columns of a row that can hold a non-empty text, up to last column.
// Visiting only those gives the same results as visiting every column, since
// empty texts are skipped.
void columnsToVisit(const sheet::Sheet& worksheet, std::int32_t row, std::int32_t lastColumn,
                    std::vector<std::int32_t>& columns, ErrorTrap& trap) {
  const bool listed =
      trap.step(pass_steps::kUsedColumns, [&] { worksheet.usedColumns(row, columns); });
  if (!listed) {
    columns.clear();
    for (std::int32_t column = 1; column <= lastColumn; ++column) columns.push_back(column);
  }
}

}  // namespace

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
    raise(errors::kObjectNotSet);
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

void PassCell::writeResultOf(const ExtractionRule& rule, OutputMode target) {
  if (rule.apply(text(), result_) != RuleOutcome::Result) return;
  if (target == OutputMode::SeparateFiles) {
    writeSeparate(result_);
  } else {
    writeCombined(result_);
  }
}

void PassCell::setTextFormatSeparate() {
  separateTarget().setNumberFormat(row_, column_, kTextFormat);
}

void PassCell::setTextFormatCombined() {
  combinedTarget().setNumberFormat(row_, column_, kTextFormat);
}

namespace {

std::unique_ptr<CellSteps> stepsOf(Rule rule, const RuleParameter& parameter) {
  switch (ruleInfo(rule).pass) {
    case RulePass::CharacterClass:
      return characterClassSteps(rule, parameter);
    case RulePass::UserText:
      return userTextSteps(rule, parameter);
    case RulePass::Count:
    case RulePass::Position:
    case RulePass::LastCount:
      return countSteps(rule, parameter);
  }
  return characterClassSteps(rule, parameter);  // not reached: every pass is named above
}

}  // namespace

// The pass's steps, fed a workbook's worksheets and their rows in order:
// by runWorksheetPass from a workbook held whole, or by StreamedWorksheetPass
// as a file is read.
class PassRun {
 public:
  PassRun(Rule rule, const RuleParameter& parameter, OutputMode mode, ResultWorkbook& result,
          PassProgress& progress, ReportSink& reports)
      : steps_(stepsOf(rule, parameter)),
        trap_(reports, locators::passLocatorOf(ruleInfo(rule).procedureName)),
        mode_(mode),
        result_(result),
        progress_(progress),
        cell_(result, mode) {}

  ErrorTrap& trap() { return trap_; }
  bool complete() const { return complete_; }
  void markIncomplete() { complete_ = false; }

  void start(const std::function<std::string()>& workbookName) {
    trap_.step(pass_steps::kWorkbookName, [&] { workbookName_ = workbookName(); });
    trap_.step(pass_steps::kWorkbookCaption,
               [&] { progress_.setProgressText("Processing: " + workbookName_); });
    trap_.step(pass_steps::kRefreshWorkbookCaption, [&] { progress_.refresh(); });
  }

  void beginWorksheet(sheet::Sheet& worksheet) {
    sheet::Sheet* resultSheet = nullptr;
    complete_ &= trap_.step(pass_steps::kAddResultSheet,
                            [&] { resultSheet = &result_.workbook.addSheetBefore(1); });
    cell_.setResultSheet(resultSheet);
    if (resultSheet != nullptr && result_.resultSheetBegins)
      result_.resultSheetBegins(*resultSheet);
    resultSheet_ = resultSheet;
    // A name that cannot be given leaves the sheet under its own name: the
    // result still holds it.
    trap_.step(pass_steps::kNameResultSheet, [&] {
      if (resultSheet == nullptr) {
        raise(errors::kObjectNotSet);
      }
      nameResultSheet(result_, *resultSheet, resultSheetName(workbookName_, worksheet, mode_));
    });
    rowsVisited_ = 0;
  }

  void endWorksheet() {
    if (resultSheet_ != nullptr && result_.resultSheetEnds) result_.resultSheetEnds(*resultSheet_);
    resultSheet_ = nullptr;
  }

  // The steps of each row up to row, those before it without cells.
  void visitRowsThrough(const sheet::Sheet& worksheet, std::int32_t row, std::int32_t lastColumn) {
    while (rowsVisited_ + 1 < row) visitRow(worksheet, ++rowsVisited_, lastColumn, false);
    visitRow(worksheet, row, lastColumn, true);
    rowsVisited_ = row;
  }

 private:
  void visitRow(const sheet::Sheet& worksheet, std::int32_t row, std::int32_t lastColumn,
                bool withCells) {
    if (trap_.test(pass_steps::kCaptionRowTest, [&] { return row % kCaptionRowStep == 0; })) {
      trap_.step(pass_steps::kRowCaption, [&] {
        caption_.assign("Processing: row ");
        caption_.append(std::to_string(row));
        caption_.append(" in ");
        caption_.append(workbookName_);
        progress_.setProgressText(caption_);
      });
      trap_.step(pass_steps::kRefreshRowCaption, [&] { progress_.refresh(); });
    }
    trap_.step(pass_steps::kRowEvents, [&] { progress_.processEvents(); });
    if (!withCells) return;
    columnsToVisit(worksheet, row, lastColumn, columns_, trap_);
    for (std::int32_t column : columns_) {
      if (column > lastColumn) break;
      if (!trap_.test(pass_steps::kReadText,
                      [&] { return cell_.readText(worksheet, row, column); }))
        continue;
      steps_->run(cell_, trap_);
    }
  }

  std::unique_ptr<CellSteps> steps_;
  ErrorTrap trap_;
  OutputMode mode_;
  ResultWorkbook& result_;
  PassProgress& progress_;
  PassCell cell_;
  bool complete_ = true;
  std::string workbookName_;
  std::string caption_;
  std::vector<std::int32_t> columns_;
  sheet::Sheet* resultSheet_ = nullptr;
  std::int32_t rowsVisited_ = 0;
};

bool runWorksheetPass(Rule rule, const RuleParameter& parameter, OutputMode mode,
                      sheet::Workbook& source, ResultWorkbook& result, PassProgress& progress,
                      ReportSink& reports) {
  PassRun run(rule, parameter, mode, result, progress, reports);
  ErrorTrap& trap = run.trap();
  run.start([&] { return fileNameOfPath(source.name()); });
  std::vector<sheet::Sheet*> worksheets;
  if (!trap.step(pass_steps::kListWorksheets, [&] { worksheets = source.worksheets(); }))
    return false;
  for (sheet::Sheet* worksheet : worksheets) {
    run.beginWorksheet(*worksheet);
    std::int32_t lastRow = 0;
    std::int32_t lastColumn = 0;
    if (!trap.step(pass_steps::kLastRow, [&] { lastRow = worksheet->lastRow(); }))
      run.markIncomplete();
    if (!trap.step(pass_steps::kLastColumn, [&] { lastColumn = worksheet->lastColumn(); }))
      run.markIncomplete();
    for (std::int32_t row = 1; row <= lastRow; ++row) {
      run.visitRowsThrough(*worksheet, row, lastColumn);
    }
    run.endWorksheet();
  }
  return run.complete();
}

StreamedWorksheetPass::StreamedWorksheetPass(Rule rule, const RuleParameter& parameter,
                                             OutputMode mode, const std::string& fileName,
                                             ResultWorkbook& result, PassProgress& progress,
                                             ReportSink& reports)
    : run_(std::make_unique<PassRun>(rule, parameter, mode, result, progress, reports)) {
  run_->start([&] { return fileNameOfPath(fileName); });
}

StreamedWorksheetPass::~StreamedWorksheetPass() = default;

void StreamedWorksheetPass::worksheetBegins(sheet::Sheet& sheet) {
  run_->beginWorksheet(sheet);
}

void StreamedWorksheetPass::rowRead(sheet::Sheet& sheet, std::int32_t row) {
  run_->visitRowsThrough(sheet, row, sheet::kMaxColumns);
}

void StreamedWorksheetPass::worksheetEnds(sheet::Sheet&) {
  run_->endWorksheet();
}

bool StreamedWorksheetPass::complete() const {
  return run_->complete();
}

}  // namespace gt
