// What only OOXML workbooks hold: chart sheets and formatted blank cells in
// the producers' own files, and the odd corners of the format in packages
// made for each. What every format shows is in WorkbookReadingTest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/Spreadsheet.h"
#include "support/Fixtures.h"
#include "support/TestFolder.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::ooxmlPackage;
using test::TestFolder;
using test::worksheetXml;
using test::writeZip;

std::string workbookXml(const std::string& sheets, const std::string& properties = "") {
  return R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
         properties + "<sheets>" + sheets + "</sheets></workbook>";
}

// Each test writes its parts into a zip in its own scratch folder and opens it with one
// Application, so a returned Workbook reference stays valid only as long as the fixture's app_
// does.
class OoxmlReading : public testing::Test {
 protected:
  // The name lets one test write and open two packages side by side without one overwriting the
  // other, as "a.xlsx" and "b.xlsx" do in the date test.
  Workbook& open(const test::ZipParts& parts, const std::string& name = "book.xlsx") {
    const std::string path = scratch_.path(name);
    writeZip(path, parts);
    return app_.open(path);
  }

  TestFolder scratch_;
  Application app_;
};

// Four tabs but three worksheets: the chart sheet keeps its place in the tab order at position 2,
// yet is not counted by worksheets().
TEST(OoxmlFixtures, ExcelsChartSheetKeepsItsTabButIsNoWorksheet) {
  Application app;
  Workbook& book = app.open(test::workbookFixture("excel.xlsx"));
  EXPECT_EQ(test::sheetNames(book),
            (std::vector<std::string>{"Prices", "Chart1", "Notes", "Empty"}));
  EXPECT_TRUE(book.sheet(1).isWorksheet());
  EXPECT_FALSE(book.sheet(2).isWorksheet());
  EXPECT_EQ(book.worksheets().size(), 3U);
}

// H20 shows no text, yet the used range still reaches row 20 and column 8 in both fixtures, so a
// cell holding only a format counts.
TEST(OoxmlFixtures, AFormattedBlankCellCountsForTheUsedRange) {
  for (const char* fixture : {"xlsxwriter.xlsx", "excel.xlsx"}) {
    Application app;
    Sheet& prices = app.open(test::workbookFixture(fixture)).sheet(1);
    EXPECT_EQ(prices.text(20, 8), "") << fixture;
    EXPECT_EQ(prices.lastRow(), 20) << fixture;
    EXPECT_EQ(prices.lastColumn(), 8) << fixture;
  }
}

// E1 and H4 are formulas with no <v>, so they show nothing; H4 still lies at row 4, column 8,
// which sets the used range. F1's two runs are joined, and G1's escape becomes a carriage return.
TEST_F(OoxmlReading, ReadsEveryKindOfCellValue) {
  Workbook& book = open(ooxmlPackage(
      R"(<row r="1"><c r="A1" t="inlineStr"><is><t>inline</t></is></c>)"
      R"(<c r="B1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c>)"
      R"(<c r="C1" t="b"><v>0</v></c><c r="D1" t="e"><v>#N/A</v></c>)"
      R"(<c r="E1"><f>SUM(A2:A3)</f></c><c r="F1" t="inlineStr"><is><r><t>ri</t></r><r><t>ch</t></r></is></c>)"
      R"(<c r="G1" t="inlineStr"><is><t>a_x000D_b</t></is></c></row>)"
      R"(<row r="4"><c r="H4"><f>NOW()</f></c></row>)"));
  Sheet& sheet = book.sheet(1);
  EXPECT_EQ(sheet.text(1, 1), "inline");
  EXPECT_EQ(sheet.text(1, 2), "ab");
  EXPECT_EQ(sheet.text(1, 3), "FALSE");
  EXPECT_EQ(sheet.text(1, 4), "#N/A");
  EXPECT_EQ(sheet.text(1, 5), "") << "a formula without a cached value shows nothing";
  EXPECT_EQ(sheet.text(1, 6), "rich");
  EXPECT_EQ(sheet.text(1, 7), "a\rb");
  EXPECT_EQ(sheet.lastRow(), 4) << "it still counts for the used range";
  EXPECT_EQ(sheet.lastColumn(), 8);
}

// Half of a surrogate pair, escaped, is no character at all; kept as it was
// it would make the cell's text, and every result holding it, ill-formed.
TEST_F(OoxmlReading, AnEscapedSurrogateBecomesAReplacementCharacter) {
  Workbook& book = open(
      ooxmlPackage(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>x_xD83D_y</t></is></c></row>)"));
  EXPECT_EQ(book.sheet(1).text(1, 1), "x\xEF\xBF\xBDy");
}

// In the 1900 system 2024-03-01 is serial 45352, and 18:00 adds 0.75. In the 1904 system the same
// date is 45352 - 1462 = 43890. The test only replaces workbook.xml, with a workbookPr that sets
// date1904.
TEST_F(OoxmlReading, TurnsIsoDatesIntoSerialNumbersOfTheWorkbooksDateSystem) {
  const std::string rows =
      R"(<row r="1"><c r="A1" t="d"><v>2024-03-01</v></c><c r="B1" t="d"><v>2024-03-01T18:00:00</v></c>)"
      R"(<c r="C1" t="d"><v>1900-02-28</v></c></row>)";
  Sheet& in1900 = open(ooxmlPackage(rows), "a.xlsx").sheet(1);
  EXPECT_EQ(in1900.text(1, 1), "45352");
  EXPECT_EQ(in1900.text(1, 2), "45352.75");
  EXPECT_EQ(in1900.text(1, 3), "59");

  test::ZipParts parts = ooxmlPackage(rows);
  parts["xl/workbook.xml"] = workbookXml(R"(<sheet name="Data" sheetId="1" r:id="rId1"/>)",
                                         R"(<workbookPr date1904="1"/>)");
  Workbook& book1904 = open(parts, "b.xlsx");
  EXPECT_TRUE(book1904.date1904());
  EXPECT_EQ(book1904.sheet(1).text(1, 1), "43890");
}

// Style index 99 names no format in the package's style sheet, so the number shows in General, as
// "5.25".
TEST_F(OoxmlReading, AStyleBeyondTheStyleSheetShowsGeneral) {
  EXPECT_EQ(open(ooxmlPackage(R"(<row r="1"><c r="A1" s="99"><v>5.25</v></c></row>)"))
                .sheet(1)
                .text(1, 1),
            "5.25");
}

// With _rels/.rels removed, the reader still finds xl/workbook.xml, even under an .xlsm name.
TEST_F(OoxmlReading, FindsTheWorkbookWithoutPackageRelationships) {
  test::ZipParts parts = ooxmlPackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
  parts.erase("_rels/.rels");
  EXPECT_EQ(open(parts, "norels.xlsm").sheet(1).text(1, 1), "1");
}

}  // namespace
}  // namespace gt::sheet
