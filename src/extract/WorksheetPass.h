#pragma once

// The eleven worksheet passes: each runs one rule over every used cell of every
// worksheet of a source workbook and writes the results at the same addresses
// of result sheets added in front of the result workbook's sheets.
//
// A pass reports each failing statement through its error trap, names it by
// the pass's procedure name and the statement's number, and goes on. It never
// writes into the source workbook, never saves or closes a workbook, and
// reads the output mode from the window whenever it needs it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/ReportSink.h"
#include "extract/PassWindow.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt {

// The workbook that receives result sheets, with the blank sheets it was
// created with. Those blank sheets are only placeholders: when one of them
// holds the name a result sheet must take, it gives the name up.
struct ResultWorkbook {
  sheet::Workbook& workbook;
  std::vector<sheet::Sheet*> createdBlankSheets;
};

// The blank sheets a workbook holds right now, taken as its created blank
// sheets (call it right after creating the workbook).
ResultWorkbook asResultWorkbook(sheet::Workbook& newWorkbook);

void extractAlphabetCharacters(sheet::Workbook& source, ResultWorkbook& result, PassWindow& window,
                               ReportSink& reports);
void extractNumericCharacters(sheet::Workbook& source, ResultWorkbook& result, PassWindow& window,
                              ReportSink& reports);
void extractAlphaNumericCharacters(sheet::Workbook& source, ResultWorkbook& result,
                                   PassWindow& window, ReportSink& reports);
void extractNonAlphaNumericCharacters(sheet::Workbook& source, ResultWorkbook& result,
                                      PassWindow& window, ReportSink& reports);

// s is the typed text (UTF-8), used exactly as typed.
void extractUserDefineCharacters(sheet::Workbook& source, std::string s, ResultWorkbook& result,
                                 PassWindow& window, ReportSink& reports);
void extractAfterUserDefineCharacters(sheet::Workbook& source, std::string s,
                                      ResultWorkbook& result, PassWindow& window,
                                      ReportSink& reports);
void extractBeforeUserDefineCharacters(sheet::Workbook& source, std::string s,
                                       ResultWorkbook& result, PassWindow& window,
                                       ReportSink& reports);

void extractFirstXCharacters(sheet::Workbook& source, std::int16_t x, ResultWorkbook& result,
                             PassWindow& window, ReportSink& reports);
void extractLastXCharacters(sheet::Workbook& source, std::int16_t x, ResultWorkbook& result,
                            PassWindow& window, ReportSink& reports);
void extractAfterNumericPositionCharacters(sheet::Workbook& source, std::int16_t x,
                                           ResultWorkbook& result, PassWindow& window,
                                           ReportSink& reports);
void extractBeforeNumericPositionCharacters(sheet::Workbook& source, std::int16_t x,
                                            ResultWorkbook& result, PassWindow& window,
                                            ReportSink& reports);

}  // namespace gt
