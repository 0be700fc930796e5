// One suite for every format the engine reads: the sales book (see
// tests/data/workbooks) as each producer wrote it shows the same worksheets
// and the same displayed texts. A format joins with one row below; what only
// one format has (its damaged files, its odd corners) stays in that format's
// own tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "support/Fixtures.h"
#include "support/TestFolder.h"
#include "support/TestNames.h"
#include "support/WorkbookTexts.h"

namespace gt::sheet {
namespace {

using test::CellTexts;
using test::SheetTexts;

struct ReaderFormat {
  const char* producer;
  const char* fixture;  // a file of tests/data/workbooks
  // A text file holds one sheet, the first worksheet, named after the file;
  // it is read as a table only where its name says it is one.
  bool isText = false;
};

void PrintTo(const ReaderFormat& format, std::ostream* out) {
  *out << format.fixture;
}

CellTexts pricesTexts() {
  CellTexts texts = {
      {{1, 1}, "Item"},       {{1, 2}, "Price"},
      {{1, 3}, "Share"},      {{1, 4}, "Sold on"},
      {{1, 5}, "Paid"},       {{2, 1}, "Grüße, 日本"},
      {{2, 2}, "1,234.50"},   {{2, 3}, "12.5%"},
      {{2, 4}, "2024-03-05"}, {{2, 5}, "TRUE"},
      {{3, 1}, "0049"},       {{3, 2}, "42"},
      {{3, 3}, "3.14"},       {{3, 4}, "2024-03-05 18:00"},
      {{3, 5}, "FALSE"},      {{4, 1}, "line one\nline two"},
      {{4, 2}, "(3.00)"},     {{4, 3}, "12:30"},
      {{4, 4}, "-$3.00"},     {{5, 1}, " two  spaces "},
      {{7, 1}, "merged"},     {{7, 4}, "after merge"},
      {{14, 6}, "far"},
  };
  for (int row = 9; row <= 11; ++row) {
    for (int column = 1; column <= 3; ++column) texts[{row, column}] = "same";
  }
  return texts;
}

// The worksheets of the sales book in tab order, as a file of the format
// named fileName holds them.
std::vector<SheetTexts> salesBook(const ReaderFormat& format, const std::string& fileName) {
  if (format.isText) {
    return {{std::filesystem::path(fileName).stem().string(), pricesTexts()}};
  }
  return {{"Prices", pricesTexts()},
          {"Notes", {{{1, 1}, "a, \"quoted\" note"}, {{5, 3}, "x"}}},
          {"Empty", {}}};
}

std::vector<SheetTexts> worksheetTexts(Workbook& book) {
  std::vector<SheetTexts> sheets;
  for (Sheet* sheet : book.worksheets()) sheets.push_back({sheet->name(), test::textsOf(*sheet)});
  return sheets;
}

class WorkbookReading : public testing::TestWithParam<ReaderFormat> {
 protected:
  std::string fixture() const { return test::workbookFixture(GetParam().fixture); }

  Application engine_;
};

TEST_P(WorkbookReading, ShowsTheWorksheetsAndTheirDisplayedTexts) {
  Workbook& book = engine_.open(fixture());
  EXPECT_EQ(worksheetTexts(book), salesBook(GetParam(), GetParam().fixture));
}

TEST_P(WorkbookReading, NamesTheWorkbookAfterItsFileAndLeavesTheFileAsItWas) {
  const std::string before = test::readFile(fixture());
  Workbook& book = engine_.open(fixture());
  EXPECT_EQ(book.name(), GetParam().fixture);
  EXPECT_EQ(book.path(), fixture());
  engine_.quit();
  EXPECT_EQ(test::readFile(fixture()), before);
}

// A workbook's format is told by its content: named without an extension it
// reads the same.
TEST_P(WorkbookReading, ReadsTheSameWithoutAnExtension) {
  const test::TestFolder folder;
  const std::string renamed = folder.path("sales");
  std::filesystem::copy_file(fixture(), renamed);
  if (GetParam().isText) {
    EXPECT_THROW(engine_.open(renamed), Failure);
    return;
  }
  EXPECT_EQ(worksheetTexts(engine_.open(renamed)), salesBook(GetParam(), "sales"));
}

std::string producerName(const testing::TestParamInfo<ReaderFormat>& info) {
  return test::testName(info.param.producer);
}

INSTANTIATE_TEST_SUITE_P(Ooxml, WorkbookReading,
                         testing::Values(ReaderFormat{"libxlsxwriter", "xlsxwriter.xlsx"},
                                         ReaderFormat{"Excel", "excel.xlsx"},
                                         ReaderFormat{"streaming writer", "streaming.xlsx"},
                                         ReaderFormat{"LibreOffice", "libreoffice.xlsx"},
                                         ReaderFormat{"writer of backslash part names",
                                                      "backslash-names.xlsx"}),
                         producerName);
INSTANTIATE_TEST_SUITE_P(Ods, WorkbookReading,
                         testing::Values(ReaderFormat{"LibreOffice", "libreoffice.ods"},
                                         ReaderFormat{"LibreOffice flat", "libreoffice.fods"}),
                         producerName);
INSTANTIATE_TEST_SUITE_P(Csv, WorkbookReading,
                         testing::Values(ReaderFormat{"Excel", "excel.csv", true},
                                         ReaderFormat{"LibreOffice", "libreoffice.csv", true}),
                         producerName);
INSTANTIATE_TEST_SUITE_P(Xlsb, WorkbookReading,
                         testing::Values(ReaderFormat{"SheetJS", "sheetjs.xlsb"},
                                         ReaderFormat{"SheetJS inline texts",
                                                      "sheetjs-inline.xlsb"}),
                         producerName);
INSTANTIATE_TEST_SUITE_P(Xls, WorkbookReading,
                         testing::Values(ReaderFormat{"LibreOffice", "libreoffice.xls"}),
                         producerName);

}  // namespace
}  // namespace gt::sheet
