#include "extract/WorksheetPass.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/ErrorTrap.h"
#include "extract/PassProgress.h"
#include "support/RecordedReports.h"
#include "support/TestFolder.h"
#include "support/TestNames.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"

namespace gt {
namespace {

using test::CellContent;
using test::RecordedReports;
using test::SheetContent;
using test::sheetNames;
using test::TestFolder;
using test::textsOf;

// Records what the pass shows of its progress, in the output mode chosen.
class RecordingPassWindow : public PassProgress {
 public:
  OutputMode mode() const {
    return combined ? OutputMode::CombinedFile : OutputMode::SeparateFiles;
  }
  void setProgressText(const std::string& text) override { captions.push_back(text); }
  void refresh() override { ++refreshes; }
  void processEvents() override { ++eventRuns; }

  bool combined = false;
  std::vector<std::string> captions;
  int refreshes = 0;
  int eventRuns = 0;
};

// Runs the pass of a rule index with the parameter as the job passes it, in
// the output mode the stand-in window shows.
bool runPass(int rule, const std::string& parameter, sheet::Workbook& source,
             ResultWorkbook& result, RecordingPassWindow& window, ReportSink& reports) {
  RuleParameter given;
  given.text = parameter;
  given.count = static_cast<std::int16_t>(rule >= 7 ? std::stoi(parameter) : 0);
  return runWorksheetPass(*ruleAt(rule), given, window.mode(), source, result, window, reports);
}

std::string reportAt(const std::string& procedure, int line) {
  return "in Glyphtrawl2021/08/31.Siftwork." + procedure + " at line " + std::to_string(line);
}

class WorksheetPass : public ::testing::Test {
 protected:
  // The workbook saved under that name and opened, so that it carries it.
  sheet::Workbook& source(const std::string& fileName, const std::vector<SheetContent>& sheets) {
    test::writeWorkbook(folder.path(fileName), sheets);
    return application.open(folder.path(fileName));
  }
  ResultWorkbook newResult() { return asResultWorkbook(application.add()); }

  TestFolder folder;
  sheet::Application application;
  RecordingPassWindow window;
  RecordedReports reports;
};

struct RuleCase {
  const char* label;
  int rule;
  std::string parameter;
  std::vector<CellContent> source;
  std::vector<CellContent> separateResult;
  // Where the combined file differs from a separate result.
  std::optional<std::vector<CellContent>> combinedResult = std::nullopt;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
  *out << c.label;
}

class RuleResults : public WorksheetPass, public ::testing::WithParamInterface<RuleCase> {};

// The results land at the source addresses of the one result sheet; cells
// with an empty result or no result stay empty; the source is not changed.
TEST_P(RuleResults, AtTheSourceAddressesInBothModes) {
  const RuleCase& c = GetParam();
  sheet::Workbook& book = source("Sales.xlsx", {{"Data", c.source}});
  for (bool combined : {false, true}) {
    SCOPED_TRACE(combined ? "combined file" : "separate files");
    window.combined = combined;
    ResultWorkbook result = newResult();
    runPass(c.rule, c.parameter, book, result, window, reports);
    EXPECT_TRUE(reports.reports.empty()) << reports.reports.front();
    ASSERT_EQ(result.workbook.sheetCount(), 2);
    EXPECT_EQ(result.workbook.sheet(1).name(), combined ? "Sales_Data" : "Data");
    EXPECT_EQ(textsOf(result.workbook.sheet(1)),
              textsOf(combined ? c.combinedResult.value_or(c.separateResult) : c.separateResult));
    EXPECT_TRUE(textsOf(result.workbook.sheet(2)).empty());
    EXPECT_EQ(textsOf(*book.worksheets().front()), textsOf(c.source));
  }
}

const std::vector<CellContent> kMixed = {
    {1, 1, "A1b2C3"}, {1, 2, "Año 7"}, {2, 1, "Ref: 12-B"}, {2, 3, "a-b, c\td"}, {3, 2, "abc"}};

INSTANTIATE_TEST_SUITE_P(
    EveryRule, RuleResults,
    ::testing::Values(
        RuleCase{"alphabet",
                 0,
                 "",
                 kMixed,
                 {{1, 1, "AbC"}, {1, 2, "Ao"}, {2, 1, "RefB"}, {2, 3, "abcd"}, {3, 2, "abc"}}},
        RuleCase{"numbers", 1, "", kMixed, {{1, 1, "123"}, {1, 2, "7"}, {2, 1, "12"}}},
        RuleCase{
            "alphanumeric",
            2,
            "",
            kMixed,
            {{1, 1, "A1b2C3"}, {1, 2, "Ao7"}, {2, 1, "Ref12B"}, {2, 3, "abcd"}, {3, 2, "abc"}}},
        RuleCase{"non-alphanumeric", 3, "", kMixed, {{1, 2, "ñ"}, {2, 1, ":-"}, {2, 3, "-,"}}},
        RuleCase{"characters", 4, "ab", {{1, 1, "Abba"}, {1, 2, "xyz"}}, {{1, 1, "bba"}}},
        RuleCase{"after-text",
                 5,
                 "-",
                 {{1, 1, "12-34-56"}, {2, 1, "X1"}, {3, 1, "-"}},
                 {{1, 1, "34-56"}}},
        RuleCase{"before-text", 6, " ", {{1, 1, "blue red green"}, {2, 1, "X1"}}, {{1, 1, "blue"}}},
        RuleCase{"first", 7, "3", {{1, 1, "ABCDEF"}, {1, 2, "ABC"}, {1, 3, "AB"}}, {{1, 1, "ABC"}}},
        RuleCase{"last",
                 8,
                 "3",
                 {{1, 1, "ABCDEF"}, {2, 1, "A0012"}, {3, 1, "ABC"}},
                 {{1, 1, "DEF"}, {2, 1, "012"}}},
        // The combined file wants more than x units where separate files take x.
        RuleCase{"from-position",
                 9,
                 "3",
                 {{1, 1, "ABCDEF"}, {1, 2, "ABC"}, {1, 3, "AB"}},
                 {{1, 1, "CDEF"}, {1, 2, "C"}},
                 std::vector<CellContent>{{1, 1, "CDEF"}}},
        RuleCase{"to-position",
                 10,
                 "3",
                 {{1, 1, "ABCDEF"}, {1, 2, "ABC"}, {1, 3, "AB"}},
                 {{1, 1, "ABC"}, {1, 2, "ABC"}},
                 std::vector<CellContent>{{1, 1, "ABC"}}}),
    [](const auto& info) { return test::testName(info.param.label); });

TEST_F(WorksheetPass, ResultSheetsStandInReverseOrderInFrontOfTheResultWorkbooksSheets) {
  sheet::Workbook& book =
      source("Three.xlsx", {{"A", {{1, 1, "a1"}}}, {"B", {{1, 1, "b2"}}}, {"C", {{1, 1, "c3"}}}});
  ResultWorkbook result = newResult();
  runPass(1, "", book, result, window, reports);
  EXPECT_EQ(sheetNames(result.workbook), (std::vector<std::string>{"C", "B", "A", "Sheet1"}));
  EXPECT_EQ(result.workbook.sheet(1).text(1, 1), "3");
  EXPECT_EQ(result.workbook.sheet(3).text(1, 1), "1");
  EXPECT_TRUE(reports.reports.empty());
}

TEST_F(WorksheetPass, CombinedFileCollectsEveryFilesSheetsLastFileFirst) {
  window.combined = true;
  ResultWorkbook result = newResult();
  runPass(1, "", source("Jan.xlsx", {{"Data", {{2, 2, "j1"}}}}), result, window, reports);
  runPass(1, "", source("Feb.xlsx", {{"Data", {{3, 3, "f2"}}}}), result, window, reports);
  EXPECT_EQ(sheetNames(result.workbook),
            (std::vector<std::string>{"Feb_Data", "Jan_Data", "Sheet1"}));
  EXPECT_EQ(textsOf(result.workbook.sheet(1)), textsOf({{3, 3, "2"}}));
  EXPECT_EQ(textsOf(result.workbook.sheet(2)), textsOf({{2, 2, "1"}}));
  EXPECT_TRUE(reports.reports.empty());
}

// A new workbook's own "Sheet1" gives its name up to the result sheet of a
// source sheet "Sheet1", and the results still go to that result sheet.
TEST_F(WorksheetPass, CreatedBlankSheetGivesUpTheNameAResultSheetNeeds) {
  sheet::Workbook& book =
      source("Book.xlsx", {{"Sheet1", {{1, 1, "x7"}}}, {"Sheet2", {{1, 1, "y8"}}}});
  ResultWorkbook result = newResult();
  sheet::Sheet* blank = result.createdBlankSheets.front();
  runPass(1, "", book, result, window, reports);
  EXPECT_TRUE(reports.reports.empty()) << reports.reports.front();
  const std::vector<std::string> names = sheetNames(result.workbook);
  ASSERT_EQ(names.size(), 3U);
  EXPECT_EQ(names[0], "Sheet2");
  EXPECT_EQ(names[1], "Sheet1");
  EXPECT_EQ(&result.workbook.sheet(3), blank);
  EXPECT_NE(blank->name(), "Sheet1");
  EXPECT_NE(blank->name(), "Sheet2");
  EXPECT_EQ(result.workbook.sheet(1).text(1, 1), "8");
  EXPECT_EQ(result.workbook.sheet(2).text(1, 1), "7");
}

struct RefusedName {
  const char* label;
  std::string firstFile;
  std::string secondFile;
};

void PrintTo(const RefusedName& c, std::ostream* out) {
  *out << c.label;
}

class RefusedNames : public WorksheetPass, public ::testing::WithParamInterface<RefusedName> {};

// A name held by an earlier file's result sheet, or one too long for a sheet,
// is reported at the naming statement; the sheet keeps the engine's name and
// still receives the results.
TEST_P(RefusedNames, AreReportedAndTheSheetKeepsItsGivenName) {
  window.combined = true;
  ResultWorkbook result = newResult();
  folder.makeFolder("other");
  runPass(1, "", source(GetParam().firstFile, {{"Data", {{1, 1, "a1"}}}}), result, window, reports);
  const std::size_t reportsBefore = reports.reports.size();
  runPass(1, "", source("other/" + GetParam().secondFile, {{"Data", {{1, 1, "b2"}}}}), result,
          window, reports);
  ASSERT_EQ(reports.reports.size(), reportsBefore + 1);
  EXPECT_NE(reports.reports.back().find(reportAt("extractNumericCharacters", 110)),
            std::string::npos)
      << reports.reports.back();
  EXPECT_EQ(result.workbook.sheet(1).name().rfind("Sheet", 0), 0U);
  EXPECT_EQ(result.workbook.sheet(1).text(1, 1), "2");
}

INSTANTIATE_TEST_SUITE_P(Combined, RefusedNames,
                         ::testing::Values(RefusedName{"SameBaseName", "Jan.xlsx", "Jan.xlsx"},
                                           RefusedName{
                                               "TooLong", "Short.xlsx",
                                               "AWorkbookNameLongerThanASheetNameMayBe.xlsx"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WorksheetPass, CaptionEveryHundredthRowAndEventsOncePerRow) {
  sheet::Workbook& book =
      source("Rows.xlsx", {{"Long", {{1, 1, "1"}, {250, 1, "2"}}}, {"Short", {{50, 2, "3"}}}});
  ResultWorkbook result = newResult();
  runPass(1, "", book, result, window, reports);
  EXPECT_EQ(window.captions,
            (std::vector<std::string>{"Processing: Rows.xlsx", "Processing: row 100 in Rows.xlsx",
                                      "Processing: row 200 in Rows.xlsx"}));
  EXPECT_EQ(window.eventRuns, 250 + 50);
  EXPECT_EQ(window.refreshes, 3);
}

// A used range that starts away from A1, and an empty worksheet: the result
// sheet is there, holding only what the cells give.
TEST_F(WorksheetPass, UsedRangeAwayFromA1AndEmptyWorksheet) {
  sheet::Workbook& book =
      source("Sparse.xlsx", {{"Far", {{5, 3, "n9"}, {7, 40, "z"}}}, {"Empty", {}}});
  ResultWorkbook result = newResult();
  runPass(1, "", book, result, window, reports);
  EXPECT_EQ(sheetNames(result.workbook), (std::vector<std::string>{"Empty", "Far", "Sheet1"}));
  EXPECT_TRUE(textsOf(result.workbook.sheet(1)).empty());
  EXPECT_EQ(textsOf(result.workbook.sheet(2)), textsOf({{5, 3, "9"}}));
}

struct FailingCellCase {
  const char* label;
  bool combined;
  int line;
};

void PrintTo(const FailingCellCase& c, std::ostream* out) {
  *out << c.label;
}

class PositionZero : public WorksheetPass, public ::testing::WithParamInterface<FailingCellCase> {};

// x = 0 makes the after-position rule fail on every non-empty cell: one report
// per cell, at the write statement of the mode, and the pass goes on.
TEST_P(PositionZero, ReportsEachNonEmptyCellOnce) {
  window.combined = GetParam().combined;
  sheet::Workbook& book = source("Zero.xlsx", {{"Data", {{1, 1, "ab"}, {2, 2, "c"}, {4, 1, "d"}}}});
  ResultWorkbook result = newResult();
  runPass(9, "0", book, result, window, reports);
  ASSERT_EQ(reports.reports.size(), 3U);
  for (const std::string& report : reports.reports) {
    EXPECT_NE(report.find(reportAt("extractAfterNumericPositionCharacters", GetParam().line)),
              std::string::npos)
        << report;
  }
  EXPECT_TRUE(textsOf(result.workbook.sheet(1)).empty());
}

INSTANTIATE_TEST_SUITE_P(BothModes, PositionZero,
                         ::testing::Values(FailingCellCase{"SeparateFiles", false, 134},
                                           FailingCellCase{"CombinedFile", true, 140}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WorksheetPass, CountZeroGivesTheEmptyResultWithoutReports) {
  sheet::Workbook& book = source("Zero.xlsx", {{"Data", {{1, 1, "ab"}}}});
  for (int rule : {7, 8, 10}) {
    ResultWorkbook result = newResult();
    runPass(rule, "0", book, result, window, reports);
    EXPECT_TRUE(textsOf(result.workbook.sheet(1)).empty()) << rule;
  }
  EXPECT_TRUE(reports.reports.empty());
}

}  // namespace
}  // namespace gt
