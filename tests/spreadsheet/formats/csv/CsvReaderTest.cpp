// What only CSV files hold: delimiters, quoting, line ends, encodings, the
// sheet named after the file. What every format shows is in WorkbookReadingTest.

#include <gtest/gtest.h>

#include "spreadsheet/Spreadsheet.h"
#include "support/TestFolder.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::TestFolder;
using test::writeFile;

// One CSV file's text and the texts its first two rows must show.
struct CsvCase {
  std::string title;
  std::string content;
  // Expected texts of row 1 and row 2, columns 1..3.
  std::vector<std::string> firstRow;
  std::vector<std::string> secondRow;
};

class CsvReading : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, ReadsEveryFieldAsTheTextWritten) {
  TestFolder scratch;
  const CsvCase& c = GetParam();
  const std::string path = scratch.path("data.csv");
  writeFile(path, c.content);
  Application app;
  Sheet& sheet = app.open(path).sheet(1);
  for (int column = 1; column <= 3; ++column) {
    // An absent field is expected to read as an empty text.
    EXPECT_EQ(sheet.text(1, column), c.firstRow[column - 1]) << c.title << " row 1 col " << column;
    EXPECT_EQ(sheet.text(2, column), c.secondRow[column - 1]) << c.title << " row 2 col " << column;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvReading,
    testing::Values(
        CsvCase{"numbers stay as written",
                "0049,1.50,1E5\r\n-0,3-4,",
                {"0049", "1.50", "1E5"},
                {"-0", "3-4", ""}},
        CsvCase{"semicolon", "a;b;c\n1,5;2;3", {"a", "b", "c"}, {"1,5", "2", "3"}},
        CsvCase{"tab", "a\tb\tc\nx;y\t\tz", {"a", "b", "c"}, {"x;y", "", "z"}},
        CsvCase{"comma wins", "a;b,c\n1;2,3", {"a;b", "c", ""}, {"1;2", "3", ""}},
        CsvCase{
            "quotes", "\"a,b\",\"say \"\"hi\"\"\",c\n", {"a,b", "say \"hi\"", "c"}, {"", "", ""}},
        CsvCase{"line break in quotes",
                "\"one\r\ntwo\",x\r\ny",
                {"one\r\ntwo", "x", ""},
                {"y", "", ""}},
        CsvCase{"byte order mark",
                "\xEF\xBB\xBFhead,\xC3\xA4\nz",
                {"head", "\xC3\xA4", ""},
                {"z", "", ""}},
        CsvCase{"windows-1252 field",
                "caf\xE9,\x80\n",
                {"caf\xC3\xA9", "\xE2\x82\xAC", ""},
                {"", "", ""}},
        // Shaped like UTF-8 but an encoded surrogate, which UTF-8 cannot hold.
        CsvCase{"ill-formed UTF-8 field",
                "\xED\xA0\x80,\xC3\xA4\n",
                {"\xC3\xAD\xC2\xA0\xE2\x82\xAC", "\xC3\xA4", ""},
                {"", "", ""}},
        CsvCase{"carriage returns only", "a\rb\r", {"a", "", ""}, {"b", "", ""}},
        CsvCase{
            "quote inside an unquoted field", "5\" pipe,x\n", {"5\" pipe", "x", ""}, {"", "", ""}}),
    [](const testing::TestParamInfo<CsvCase>& info) {
      // Cases are named by index, since their titles hold spaces that gtest names can't.
      return "case" + std::to_string(info.index);
    });

TEST(CsvFile, GivesOneWorksheetNamedAfterTheFile) {
  TestFolder scratch;
  struct {
    std::string fileName;
    std::string sheetName;
  } cases[] = {
      {"Sales 2024.csv", "Sales 2024"},
      {"a[1]?.TXT", "a_1__"},
      {"history.csv", "Sheet1"},
      {"this name is far longer than thirty-one characters.csv", "this name is far longer than th"},
  };
  Application app;
  for (const auto& c : cases) {
    const std::string path = scratch.path(c.fileName);
    writeFile(path, "x\n");
    Workbook& book = app.open(path);
    ASSERT_EQ(book.sheetCount(), 1);
    EXPECT_EQ(book.sheet(1).name(), c.sheetName) << c.fileName;
    EXPECT_EQ(book.name(), c.fileName);
  }
}

TEST(CsvFile, EmptyFileGivesOneEmptySheet) {
  TestFolder scratch;
  writeFile(scratch.path("empty.csv"), "");
  Application app;
  Workbook& book = app.open(scratch.path("empty.csv"));
  EXPECT_EQ(book.sheetCount(), 1);
  // Even an empty sheet reports row 1 as its last row.
  EXPECT_EQ(book.sheet(1).lastRow(), 1);
  EXPECT_EQ(book.sheet(1).text(1, 1), "");
}

TEST(CsvFile, TheUsedRangeCoversTheWrittenFields) {
  TestFolder scratch;
  writeFile(scratch.path("r.csv"), "a\n\n,,,d\n,,\n");
  Application app;
  Sheet& sheet = app.open(scratch.path("r.csv")).sheet(1);
  EXPECT_EQ(sheet.lastRow(), 3);
  // Row 3 has a field written out to column 4. Row 4 holds only empty fields and doesn't extend
  // the used range.
  EXPECT_EQ(sheet.lastColumn(), 4);
}

}  // namespace
}  // namespace gt::sheet
