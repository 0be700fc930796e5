#pragma once

// What every pass shares: the sheet and row loop with its progress caption,
// the result sheet for each worksheet, and the cell under the loop. A family
// of rules supplies only the statements it runs for one non-empty cell.

#include <cstdint>
#include <string>
#include <string_view>

#include <memory>
#include "core/ErrorTrap.h"

#include "extract/ExtractionRule.h"
#include "extract/PassProgress.h"
#include "extract/WorksheetPass.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt {

// One non-empty source cell and where its result goes. Buffers live as long
// as the pass, so a cell costs no allocation of its own.
class PassCell {
 public:
  PassCell(ResultWorkbook& result, OutputMode mode);

  // Reads the displayed text of the cell; true when it is not empty.
  bool readText(const sheet::Sheet& source, std::int32_t row, std::int32_t column);
  // The displayed text in code units. When the first read failed it is read
  // again here, so the failure is reported by the statement that needs it.
  std::u16string_view text();

  // The result sheet added for the worksheet under the loop (null before the
  // first one could be added).
  void setResultSheet(sheet::Sheet* sheet) { resultSheet_ = sheet; }

  // Separate files: the result sheet just added. Combined file: the result
  // workbook's first sheet, which is the same sheet since it went in front.
  void writeSeparate(std::u16string_view result);
  void writeCombined(std::u16string_view result);
  void setTextFormatSeparate();
  void setTextFormatCombined();
  // Applies rule to the text and writes its result, if it gives one, where
  // target puts it.
  void writeResultOf(const ExtractionRule& rule, OutputMode target);

  OutputMode mode() const { return mode_; }
  std::u16string& resultBuffer() { return result_; }

 private:
  sheet::Sheet& separateTarget();
  sheet::Sheet& combinedTarget();

  ResultWorkbook& resultWorkbook_;
  OutputMode mode_;
  sheet::Sheet* resultSheet_ = nullptr;
  const sheet::Sheet* source_ = nullptr;
  std::int32_t row_ = 0;
  std::int32_t column_ = 0;
  bool textRead_ = false;
  std::string text8_;
  std::u16string text16_;
  std::u16string result_;
  std::string result8_;
};

// The statements of one pass family for one non-empty cell, from the test for
// separate-files mode on.
class CellSteps {
 public:
  virtual ~CellSteps() = default;
  virtual void run(PassCell& cell, ErrorTrap& trap) = 0;
};

// The statements of each family of passes (RulePass in the rule table):
// keeping characters by class, cutting at a typed text, keeping by count or
// position.
std::unique_ptr<CellSteps> characterClassSteps(Rule rule, const RuleParameter& parameter);
std::unique_ptr<CellSteps> userTextSteps(Rule rule, const RuleParameter& parameter);
std::unique_ptr<CellSteps> countSteps(Rule rule, const RuleParameter& parameter);

}  // namespace gt
