// Saving: the format follows the extension, the file is replaced only when
// complete, and what is saved reads back the same.

#include <gtest/gtest.h>

#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::entriesOf;
using test::readFile;
using test::readZipPart;
using test::TestFolder;
using test::writeFile;

// A text-format cell, numbers and texts, and a cell far out.
const std::vector<test::CellContent> kResults = {
    {1, 1, "123"},
    {1, 2, "0049"},
    {2, 1, "12.5"},
    {2, 2, "77", "@"},
    {3, 3, "Grüße \"quoted\", comma\nline"},
    {40, 9, "far"},
};

// Sheets "Results" (kResults) and "Sheet1".
Workbook& makeResults(Application& app) {
  Workbook& book = app.add();
  Sheet& results = book.addSheetBefore(1);
  results.setName("Results");
  test::fillSheet(results, kResults);
  book.sheet(2).setValue(1, 1, "second");
  return book;
}

void expectResultsCells(Workbook& book) {
  EXPECT_EQ(test::textsOf(book),
            (std::vector<test::SheetTexts>{{"Results", test::textsOf(kResults)},
                                           {"Sheet1", {{{1, 1}, "second"}}}}));
  EXPECT_EQ(book.sheet(1).lastRow(), 40);
  EXPECT_EQ(book.sheet(1).lastColumn(), 9);
}

struct OoxmlSaveCase {
  std::string fileName;
  std::string contentType;
};

class OoxmlSaving : public testing::TestWithParam<OoxmlSaveCase> {};

TEST_P(OoxmlSaving, WritesTheContentTypeOfTheExtensionAndReadsBack) {
  TestFolder scratch;
  Application app;
  Workbook& book = makeResults(app);
  const std::string path = scratch.path(GetParam().fileName);
  book.saveAs(path);
  EXPECT_EQ(book.name(), GetParam().fileName);
  EXPECT_EQ(book.path(), path);
  const std::string types = readZipPart(path, "[Content_Types].xml");
  EXPECT_NE(
      types.find("PartName=\"/xl/workbook.xml\" ContentType=\"" + GetParam().contentType + "\""),
      std::string::npos)
      << types;
  expectResultsCells(app.open(path));
  EXPECT_EQ(entriesOf(scratch.path()), std::vector<std::string>{GetParam().fileName})
      << "no scratch files left";
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, OoxmlSaving,
    testing::Values(
        OoxmlSaveCase{"out.xlsx",
                      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
        OoxmlSaveCase{"OUT.XLSX",
                      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
        OoxmlSaveCase{"out.xlsm", "application/vnd.ms-excel.sheet.macroEnabled.main+xml"},
        OoxmlSaveCase{
            "out.xltx",
            "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"},
        OoxmlSaveCase{"out.Xltm", "application/vnd.ms-excel.template.macroEnabled.main+xml"}));

TEST(Saving, WritesNumbersAsNumbersTextsAsTextsAndTheTextFormat) {
  TestFolder scratch;
  Application app;
  Workbook& book = makeResults(app);
  const std::string path = scratch.path("cells.xlsx");
  book.saveAs(path);
  const std::string sheetXml = readZipPart(path, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheetXml.find(R"(<c r="A1"><v>123</v></c>)"), std::string::npos) << sheetXml;
  EXPECT_NE(sheetXml.find(R"(<c r="B1" t="inlineStr"><is><t>0049</t></is></c>)"), std::string::npos)
      << sheetXml;
  const std::string styles = readZipPart(path, "xl/styles.xml");
  EXPECT_NE(styles.find(R"(numFmtId="49")"), std::string::npos) << styles;
}

TEST(Saving, KeepsThe1904DateSystem) {
  TestFolder scratch;
  test::ZipParts parts =
      test::ooxmlPackage(R"(<row r="1"><c r="A1" t="d"><v>2024-03-01</v></c></row>)");
  parts["xl/workbook.xml"] =
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="true"/><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)";
  test::writeZip(scratch.path("in.xlsx"), parts);
  Application app;
  app.open(scratch.path("in.xlsx")).saveAs(scratch.path("out.xlsx"));
  Workbook& reread = app.open(scratch.path("out.xlsx"));
  EXPECT_TRUE(reread.date1904());
  EXPECT_EQ(reread.sheet(1).text(1, 1), "43890");
}

TEST(Saving, WritesOneSheetAsCsvOfDisplayedTexts) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  Sheet& sheet = book.sheet(1);
  sheet.setValue(1, 1, "a,b");
  sheet.setValue(1, 3, "say \"hi\"");
  sheet.setValue(3, 2, "0049");
  sheet.setValue(3, 1, "12.5");
  const std::string path = scratch.path("out.CSV");
  book.saveAs(path);
  EXPECT_EQ(readFile(path), "\"a,b\",,\"say \"\"hi\"\"\"\r\n,,\r\n12.5,0049,\r\n");
  Sheet& reread = app.open(path).sheet(1);
  EXPECT_EQ(reread.text(1, 1), "a,b");
  EXPECT_EQ(reread.text(1, 3), "say \"hi\"");
  EXPECT_EQ(reread.text(3, 2), "0049");
}

// A CSV file read and written again keeps its byte order mark (or none),
// its separator and its line ends, so a program that reads it as before
// reads the result.
TEST(Saving, CsvKeepsTheTextFormOfTheFileItWasReadFrom) {
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"comma, CR LF, no mark", "a,\"b,c\"\r\n,d\r\n"},
      {"semicolon, LF, mark",
       "\xEF\xBB\xBF"
       "a;\"b;c\"\n;d\n"},
      {"tab, CR", "a\tb\r\td\r"},
  };
  for (const auto& c : cases) {
    TestFolder scratch;
    Application app;
    const std::string input = scratch.path("in.csv");
    writeFile(input, c.bytes);
    Workbook& read = app.open(input);
    ASSERT_TRUE(read.textForm().has_value()) << c.label;
    Workbook& result = app.add();
    result.setTextForm(read.textForm());
    for (int row = 1; row <= 2; ++row) {
      for (int column = 1; column <= 2; ++column) {
        result.sheet(1).setValue(row, column, read.sheet(1).text(row, column));
      }
    }
    const std::string output = scratch.path("out.csv");
    result.saveAs(output);
    EXPECT_EQ(readFile(output), c.bytes) << c.label;
  }
}

TEST(Saving, RefusedSaveLeavesTheOldFileAndNoScratchFile) {
  TestFolder scratch;
  Application app;
  Workbook& book = makeResults(app);
  const std::string old = scratch.path("old.csv");
  writeFile(old, "old content");
  try {
    book.saveAs(old);
    FAIL() << "two sheets were saved as CSV";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("'old.csv'"), std::string::npos);
    EXPECT_NE(std::string(failure.what()).find("one sheet"), std::string::npos) << failure.what();
  }
  EXPECT_EQ(readFile(old), "old content");
  EXPECT_EQ(entriesOf(scratch.path()), std::vector<std::string>{"old.csv"});
  EXPECT_EQ(book.name(), "Book1") << "a failed save keeps the old name";
}

TEST(Saving, FailsForUnknownExtensionsAndMissingFolders) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {scratch.path("out.foo"), "'.foo'"},          {scratch.path("noextension"), "no extension"},
      {scratch.path("out.numbers"), "'.numbers'"},  {scratch.path("missing/out.xlsx"), "missing"},
      {scratch.path("missing/out.csv"), "missing"},
  };
  for (const auto& c : cases) {
    try {
      book.saveAs(c.path);
      ADD_FAILURE() << c.path << " was saved";
    } catch (const Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find(c.reason), std::string::npos) << failure.what();
    }
  }
  EXPECT_TRUE(entriesOf(scratch.path()).empty());
}

TEST(Saving, ReplacesAnExistingFileWhole) {
  TestFolder scratch;
  Application app;
  const std::string path = scratch.path("again.xlsx");
  Workbook& first = app.add();
  first.sheet(1).setValue(5, 5, "first");
  first.saveAs(path);
  Workbook& second = app.add();
  second.sheet(1).setValue(1, 1, "second");
  second.saveAs(path);
  Sheet& reread = app.open(path).sheet(1);
  EXPECT_EQ(reread.text(1, 1), "second");
  EXPECT_EQ(reread.text(5, 5), "");
}

}  // namespace
}  // namespace gt::sheet
