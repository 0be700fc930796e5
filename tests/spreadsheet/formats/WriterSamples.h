#pragma once

// Workbooks as the native writers must carry them, and the comparison of a
// workbook with what was read back from its saved file.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::test {

// Texts that test a writer's string handling: long ones past the size of
// a BIFF record, wide ones, characters beyond the Basic Multilingual Plane,
// spaces, tabs and line breaks.
std::vector<std::string> trickyTexts();

// A result workbook from a new one: sheet "Results" with texts (trickyTexts),
// numbers, numbers and texts in the text format "@", a formatted blank and
// a cell at the last row and column an .xls file holds; "Many strings" with
// thousands of distinct texts; "Empty"; twelve small sheets; "Last".
void fillResultSample(sheet::Workbook& book);

// Numbers that need every bit of a double, and the two booleans, on a new
// first sheet "Values"; the numbers are shown in numberFormat, by default
// with all their digits.
inline constexpr char kAllDigits[] = "0.0000000000000000E+00";
void addValuesSheet(sheet::Workbook& book, const std::string& numberFormat = kAllDigits);

// A new workbook of app holding the sample: fillResultSample, then
// addValuesSheet in valuesFormat.
sheet::Workbook& addSample(sheet::Application& app, const std::string& valuesFormat = kAllDigits);

// What a comparison may leave aside for files that came another way.
struct Sameness {
  // The reader keeps cells that hold only a format.
  bool formattedBlanks = true;
  // Numbers keep every bit; LibreOffice's own xlsx keeps about 15 digits.
  bool numberBits = true;
};

// Every sheet of actual has the name, the used cells, the kinds and the
// displayed texts of the sheet of expected at its position.
void expectSameCells(sheet::Workbook& expected, sheet::Workbook& actual, Sameness sameness = {});

// The sample (fillResultSample, then addValuesSheet) read back: the cells of
// sample, and the text format on the Results cells that carry it and on none
// of its numbers.
void expectSampleReadBack(sheet::Workbook& sample, sheet::Workbook& reread, Sameness sameness = {});

// The sample with its values in valuesFormat, saved by us under each
// extension and saved again by LibreOffice as .xlsx, read back as above;
// LibreOffice keeps about 15 digits of a number.
void expectLibreOfficeShowsOurSample(const std::vector<std::string>& extensions,
                                     const std::string& valuesFormat);

// Puts a cell of any kind into the sheet, past the checks of setValue.
void putCell(sheet::Sheet& sheet, int32_t row, int32_t column, sheet::CellKind kind,
             std::string_view text, double number = 0);

// A cell a writer's file must read back as: its kind and, where given, its text.
struct ExpectedCell {
  int32_t row, column;
  sheet::CellKind kind;
  std::string_view text;
};

// Each expected cell is in the sheet read back, of its kind and text.
void expectCellKinds(sheet::Sheet& reread, std::initializer_list<ExpectedCell> expected);

// Puts a text into a cell the way a test wants it written.
using PutText = std::function<void(sheet::Sheet& sheet, int32_t row, const std::string& text)>;

// A new workbook of app with one sheet, named with the characters XML must
// escape, holding texts down column A as put puts them; saved to path and
// read back. Returns the sheet read back, once its name is checked.
sheet::Sheet& textsReadBack(sheet::Application& app, const std::string& path,
                            const std::vector<std::string>& texts, const PutText& put);

// Whether the cell of the book's sheet carries the text format "@".
bool hasTextFormat(const sheet::Workbook& book, const sheet::Sheet& sheet, int32_t row,
                   int32_t column);

}  // namespace gt::test
