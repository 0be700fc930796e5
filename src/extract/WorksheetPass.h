#pragma once

// The worksheet pass: runs one rule over every used cell of every worksheet of
// a source workbook and writes the results at the same addresses of result
// sheets added in front of the result workbook's sheets.
//
// A pass reports each failing statement through its error trap, names it by
// the rule's procedure name and the statement's number, and goes on. It never
// writes into the source workbook, never saves or closes a workbook.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ReportSink.h"
#include "extract/PassProgress.h"
#include "extract/Rule.h"
#include "extract/Rules.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt {

// The workbook that receives result sheets, with the blank sheets it was
// created with. Those blank sheets are only placeholders: when one of them
// holds the name a result sheet must take, it gives the name up.
struct ResultWorkbook {
  sheet::Workbook& workbook;
  std::vector<sheet::Sheet*> createdBlankSheets;
  // Told of each result sheet the pass adds, and when the pass is done with
  // it (a result written while it is filled sends its rows on then).
  std::function<void(sheet::Sheet&)> resultSheetBegins;
  std::function<void(sheet::Sheet&)> resultSheetEnds;
};

// The blank sheets a workbook holds right now, taken as its created blank
// sheets (call it right after creating the workbook).
ResultWorkbook asResultWorkbook(sheet::Workbook& newWorkbook);

// The parameter of the rules that take one.
struct RuleParameter {
  std::string text;        // the typed text (UTF-8) of the text rules, used exactly as typed
  std::int16_t count = 0;  // x of the count and position rules
};

// Runs rule over source into result. False when a worksheet could not be
// read or could not get its result sheet, so that the result lacks a sheet;
// failures of single cells, or a result sheet that keeps its own name, are
// reported and leave the pass complete.
bool runWorksheetPass(Rule rule, const RuleParameter& parameter, OutputMode mode,
                      sheet::Workbook& source, ResultWorkbook& result, PassProgress& progress,
                      ReportSink& reports);

class PassRun;

// The same pass fed by a file being read (Application::openStreaming): each
// worksheet's rows as they are read, so neither the source nor, with a
// result written while it is filled, the result is ever held whole. The steps,
// captions and reports are those of runWorksheetPass; rows are visited up to
// the last that holds a cell.
class StreamedWorksheetPass : public sheet::WorksheetListener {
 public:
  StreamedWorksheetPass(Rule rule, const RuleParameter& parameter, OutputMode mode,
                        const std::string& fileName, ResultWorkbook& result, PassProgress& progress,
                        ReportSink& reports);
  ~StreamedWorksheetPass() override;

  void worksheetBegins(sheet::Sheet& sheet) override;
  void rowRead(sheet::Sheet& sheet, std::int32_t row) override;
  void worksheetEnds(sheet::Sheet& sheet) override;

  // False when a worksheet could not get its result sheet.
  bool complete() const;

 private:
  std::unique_ptr<PassRun> run_;
};

}  // namespace gt
