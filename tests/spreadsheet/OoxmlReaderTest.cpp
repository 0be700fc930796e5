// Reading OOXML workbooks: files made by libxlsxwriter, and hand-made
// packages for the forms other producers write.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "spreadsheet/Spreadsheet.h"
#include "support/TestFolder.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::ooxmlPackage;
using test::TestFolder;
using test::worksheetXml;
using test::writeZip;

constexpr const char* kWorkbookRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
constexpr const char* kRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRelType + type + "\" Target=\"" + target +
         "\"/>";
}

std::string workbookXml(const std::string& sheets, const std::string& properties = "") {
  return R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
         properties + "<sheets>" + sheets + "</sheets></workbook>";
}

class OoxmlReading : public testing::Test {
 protected:
  Workbook& open(const test::ZipParts& parts, const std::string& name = "book.xlsx") {
    const std::string path = scratch_.path(name);
    writeZip(path, parts);
    return app_.open(path);
  }

  TestFolder scratch_;
  Application app_;
};

TEST_F(OoxmlReading, ReadsWhatLibxlsxwriterWrites) {
  const std::string path = scratch_.path("made.xlsx");
  lxw_workbook* made = workbook_new(path.c_str());
  lxw_worksheet* first = workbook_add_worksheet(made, "Prices");
  lxw_worksheet* second = workbook_add_worksheet(made, "Notes");
  lxw_format* twoPlaces = workbook_add_format(made);
  format_set_num_format(twoPlaces, "0.00");
  worksheet_write_string(first, 0, 0, "Item", nullptr);
  worksheet_write_number(first, 1, 0, 42, nullptr);
  worksheet_write_number(first, 2, 1, 3.14159, twoPlaces);
  worksheet_write_boolean(first, 3, 2, 1, nullptr);
  worksheet_write_blank(first, 9, 5, twoPlaces);
  worksheet_write_string(second, 4, 3, "Grüße, 日本", nullptr);
  ASSERT_EQ(workbook_close(made), LXW_NO_ERROR);

  Workbook& book = app_.open(path, true);
  EXPECT_EQ(book.name(), "made.xlsx");
  EXPECT_EQ(book.path(), path);
  ASSERT_EQ(book.sheetCount(), 2);
  Sheet& prices = book.sheet(1);
  EXPECT_EQ(prices.name(), "Prices");
  EXPECT_EQ(prices.text(1, 1), "Item");
  EXPECT_EQ(prices.text(2, 1), "42");
  EXPECT_EQ(prices.text(3, 2), "3.14");
  EXPECT_EQ(prices.text(4, 3), "TRUE");
  EXPECT_EQ(prices.text(10, 6), "");
  EXPECT_EQ(prices.lastRow(), 10) << "a styled blank cell counts";
  EXPECT_EQ(prices.lastColumn(), 6);
  EXPECT_EQ(book.sheet(2).text(5, 4), "Grüße, 日本");
  EXPECT_EQ(app_.workbookCount(), 1);
}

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

TEST_F(OoxmlReading, CellsAndRowsWithoutReferencesContinueFromThePreviousOne) {
  Workbook& book = open(ooxmlPackage(R"(<row><c><v>1</v></c><c><v>2</v></c></row>)"
                                     R"(<row r="5"><c r="C5"><v>3</v></c><c><v>4</v></c></row>)"
                                     R"(<row><c><v>5</v></c></row>)"));
  Sheet& sheet = book.sheet(1);
  EXPECT_EQ(sheet.text(1, 1), "1");
  EXPECT_EQ(sheet.text(1, 2), "2");
  EXPECT_EQ(sheet.text(5, 3), "3");
  EXPECT_EQ(sheet.text(5, 4), "4");
  EXPECT_EQ(sheet.text(6, 1), "5");
}

TEST_F(OoxmlReading, FindsPartsThroughAbsoluteTargetsAndKeepsTabOrder) {
  test::ZipParts parts = ooxmlPackage(R"(<row r="1"><c r="A1"><v>7</v></c></row>)");
  parts["xl/workbook.xml"] = workbookXml(
      R"(<sheet name="Chart" sheetId="3" r:id="rId3"/><sheet name="Second" sheetId="2" r:id="rId2"/>)"
      R"(<sheet name="First" sheetId="1" r:id="rId1"/>)");
  parts["xl/_rels/workbook.xml.rels"] =
      std::string(kWorkbookRels) + relationship("rId1", "worksheet", "/xl/worksheets/sheet1.xml") +
      relationship("rId2", "worksheet", "../xl/worksheets/other.xml") +
      relationship("rId3", "chartsheet", "chartsheets/sheet1.xml") + "</Relationships>";
  parts["xl/worksheets/other.xml"] = worksheetXml(R"(<row r="2"><c r="B2"><v>8</v></c></row>)");
  parts["xl/chartsheets/sheet1.xml"] = "<chartsheet/>";
  Workbook& book = open(parts);
  ASSERT_EQ(book.sheetCount(), 3);
  EXPECT_EQ(book.sheet(1).name(), "Chart");
  EXPECT_FALSE(book.sheet(1).isWorksheet());
  const std::vector<Sheet*> worksheets = book.worksheets();
  ASSERT_EQ(worksheets.size(), 2u);
  EXPECT_EQ(worksheets[0]->name(), "Second");
  EXPECT_EQ(worksheets[0]->text(2, 2), "8");
  EXPECT_EQ(worksheets[1]->text(1, 1), "7");
}

TEST_F(OoxmlReading, JoinsRichTextRunsOfSharedStringsWithoutPhoneticRuns) {
  test::ZipParts parts =
      ooxmlPackage(R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="s"><v>0</v></c></row>)");
  parts["xl/_rels/workbook.xml.rels"] =
      std::string(kWorkbookRels) + relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
      relationship("rId2", "sharedStrings", "sharedStrings.xml") + "</Relationships>";
  parts["xl/sharedStrings.xml"] =
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
      R"(<si><t xml:space="preserve"> plain </t></si>)"
      R"(<si><r><rPr><b/></rPr><t>東京</t></r><r><t>都</t></r><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></si></sst>)";
  Sheet& sheet = open(parts).sheet(1);
  EXPECT_EQ(sheet.text(1, 1), "東京都");
  EXPECT_EQ(sheet.text(1, 2), " plain ");
}

TEST_F(OoxmlReading, ShowsNumbersThroughBuiltInAndCustomFormats) {
  test::ZipParts parts = ooxmlPackage(
      R"(<row r="1"><c r="A1" s="1"><v>3.14159</v></c><c r="B1" s="2"><v>3.14159</v></c>)"
      R"(<c r="C1" s="3"><v>0.25</v></c><c r="D1" s="4" t="s"><v>0</v></c><c r="E1" s="99"><v>5</v></c></row>)");
  parts["xl/_rels/workbook.xml.rels"] =
      std::string(kWorkbookRels) + relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
      relationship("rId2", "styles", "styles.xml") +
      relationship("rId3", "sharedStrings", "sharedStrings.xml") + "</Relationships>";
  parts["xl/sharedStrings.xml"] = R"(<sst><si><t>007</t></si></sst>)";
  parts["xl/styles.xml"] =
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts>)"
      R"(<cellStyleXfs count="1"><xf numFmtId="2"/></cellStyleXfs>)"
      R"(<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="2"/><xf numFmtId="164"/>)"
      R"(<xf numFmtId="10"/><xf numFmtId="49"/></cellXfs></styleSheet>)";
  Sheet& sheet = open(parts).sheet(1);
  EXPECT_EQ(sheet.text(1, 1), "3.14");
  EXPECT_EQ(sheet.text(1, 2), "3.142");
  EXPECT_EQ(sheet.text(1, 3), "25.00%");
  EXPECT_EQ(sheet.text(1, 4), "007");
  EXPECT_EQ(sheet.text(1, 5), "5") << "an unknown style shows General";
}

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

TEST_F(OoxmlReading, FindsTheWorkbookWithoutPackageRelationships) {
  test::ZipParts parts = ooxmlPackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
  parts.erase("_rels/.rels");
  EXPECT_EQ(open(parts, "norels.xlsm").sheet(1).text(1, 1), "1");
}

}  // namespace
}  // namespace gt::sheet
