// The ODS reader: LibreOffice's own file of the sales book (tests/data/
// workbooks) cell by cell, and small hand-written packages, each showing one
// thing the reader must get right, down to the edge cases that real files
// seldom hold. What every format shows is in WorkbookReadingTest.

#include "spreadsheet/formats/ods/OdsReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "OdsReaderFixture.h"
#include "support/Fixtures.h"
#include "support/TestFolder.h"
#include "support/TestNames.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using namespace ods_test;

// --- LibreOffice's file --------------------------------------------------------

// Each cell's kind and value with its displayed text; no cell for the covered
// part of the merged range, the formatted blank or the empty stretches out to
// the sheet's edge.
TEST(OdsFixture, LibreOfficesFileGivesKindsValuesAndOnlyTheCellsThatHoldSomething) {
  // The package is opened from its real path, and the short name is passed separately as the name
  // the reader reports. The sink records every sheet and cell the reader emits, in order.
  RecordingSink sink;
  readOds(ZipArchive(test::workbookFixture("libreoffice.ods"), "libreoffice.ods"), sink);
  // There are three sheets: the first holds every kind of value, the second holds a few cells, and
  // the third holds none but must still be reported.
  ASSERT_EQ(sink.sheets().size(), 3u);
  // Dates in the package are ISO text that the reader turns into serial days from 1899-12-30, so
  // the 1904 flag is expected to stay off.
  EXPECT_FALSE(sink.date1904());
  const RecordedSheet& prices = sink.sheets()[0];
  // Each entry gives row, column, kind, number, text and displayed text. Numeric cells carry an
  // empty text, and their display keeps the formatting, e.g. 0.125 shown as 12.5%. Times are
  // fractions of a day: 45356.75 is 2024-03-05 at 18:00 because 18/24 = 0.75.
  expectCells(prices, {
                          {1, 1, CellKind::Text, 0, "Item", "Item"},
                          {2, 1, CellKind::Text, 0, "Grüße, 日本", "Grüße, 日本"},
                          {2, 2, CellKind::Number, 1234.5, "", "1,234.50"},
                          {2, 3, CellKind::Number, 0.125, "", "12.5%"},
                          {2, 4, CellKind::Number, 45356, "", "2024-03-05"},
                          // LibreOffice takes an xlsx boolean in as the
                          // formula TRUE() and writes its number.
                          {2, 5, CellKind::Number, 1, "", "TRUE"},
                          {3, 1, CellKind::Text, 0, "0049", "0049"},
                          {3, 4, CellKind::Number, 45356.75, "", "2024-03-05 18:00"},
                          {4, 1, CellKind::Text, 0, "line one\nline two", "line one\nline two"},
                          {4, 3, CellKind::Number, 0.5 + 30.0 / 1440, "", "12:30"},
                          {4, 4, CellKind::Number, -3, "", "-$3.00"},
                          {5, 1, CellKind::Text, 0, " two  spaces ", " two  spaces "},
                          {7, 1, CellKind::Text, 0, "merged", "merged"},
                          {7, 4, CellKind::Text, 0, "after merge", "after merge"},
                          {14, 6, CellKind::Text, 0, "far", "far"},
                      });
  // The block of rows 9 to 11 by columns 1 to 3 holds one text. Each of its nine positions must
  // arrive as a cell of its own, which the count of 32 below relies on.
  for (int row = 9; row <= 11; ++row) {
    for (int column = 1; column <= 3; ++column) {
      expectCells(prices, {{row, column, CellKind::Text, 0, "same", "same"}});
    }
  }
  // 20 cells in rows 1 to 5, 2 in row 7, 9 in the block, 1 far out.
  EXPECT_EQ(prices.cells.size(), 32u);
  // The second sheet has "x" at row 5, column 3, and exactly one other cell whose value is not
  // checked here.
  expectCells(sink.sheets()[1], {{5, 3, CellKind::Text, 0, "x", "x"}});
  EXPECT_EQ(sink.sheets()[1].cells.size(), 2u);
  // The third sheet has no cells but is still reported rather than skipped.
  EXPECT_TRUE(sink.sheets()[2].cells.empty());
}

// --- values and displayed texts -------------------------------------------

struct ValueCase {
  // Used only for printing and as the gtest case name, through PrintTo and testName.
  std::string name;
  std::string cellXml;
  CellKind kind;
  double number;
  std::string text;
  // This flag tells a cell with no text:p paragraph at all apart from one whose displayed text is
  // empty.
  std::string displayText;
  bool hasDisplayText;
};

// gtest prints parameters through PrintTo. Printing only the name keeps failure output short
// instead of dumping the cell XML.
void PrintTo(const ValueCase& c, std::ostream* out) {
  *out << c.name;
}

class OdsCellValueTest : public OdsReaderTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(OdsCellValueTest, KeepsValueAndDisplayedText) {
  const ValueCase& c = GetParam();
  // Each case is one cell inside one row inside one sheet, so it must land at row 1, column 1.
  const RecordingSink sink = read(sheet(row(c.cellXml)));
  ASSERT_EQ(sink.sheets().size(), 1u);
  const RecordedSheet& s = sink.sheets()[0];
  ASSERT_EQ(s.cells.size(), 1u);
  const RecordedCell& cell = s.cells[0];
  EXPECT_EQ(cell.row, 1);
  EXPECT_EQ(cell.column, 1);
  EXPECT_EQ(cell.kind, c.kind);
  // EXPECT_NEAR is used because dates and times come from arithmetic on fractions of a day, such
  // as 30/1440.
  EXPECT_NEAR(cell.number, c.number, 1e-9);
  EXPECT_EQ(cell.text, c.text);
  EXPECT_EQ(cell.displayText, c.displayText);
  EXPECT_EQ(cell.hasDisplayText, c.hasDisplayText);
}

// 12 hours is 0.5 of a day, and 30 minutes is 30 of the day's 1440 minutes, about 0.520833 in all.
const double kHalfPastNoon = 0.5 + 30.0 / 1440;

// In the error case, value-type float with value 0 carries calcext:value-type error: the error
// kind wins, and the paragraph becomes its text. office:string-value becomes the stored text while
// the paragraph stays the displayed text. A cell without a value type but with a paragraph is
// Text. A date that does not parse falls back to a Text cell holding its paragraph.
INSTANTIATE_TEST_SUITE_P(
    ValueTypes, OdsCellValueTest,
    ::testing::Values(
        ValueCase{"float",
                  R"(<table:table-cell office:value-type="float" office:value="1.5">)"
                  R"(<text:p>1.50</text:p></table:table-cell>)",
                  CellKind::Number, 1.5, "", "1.50", true},
        ValueCase{"percentage",
                  R"(<table:table-cell office:value-type="percentage" office:value="0.125">)"
                  R"(<text:p>12.5%</text:p></table:table-cell>)",
                  CellKind::Number, 0.125, "", "12.5%", true},
        ValueCase{"currency",
                  R"(<table:table-cell office:value-type="currency" office:currency="EUR")"
                  R"( office:value="-3"><text:p>-3.00 €</text:p></table:table-cell>)",
                  CellKind::Number, -3, "", "-3.00 €", true},
        ValueCase{"date",
                  R"(<table:table-cell office:value-type="date" office:date-value="2024-03-05">)"
                  R"(<text:p>03/05/24</text:p></table:table-cell>)",
                  CellKind::Number, 45356, "", "03/05/24", true},
        ValueCase{
            "date and time",
            R"(<table:table-cell office:value-type="date")"
            R"( office:date-value="2024-03-05T18:00:00"><text:p>x</text:p></table:table-cell>)",
            CellKind::Number, 45356.75, "", "x", true},
        ValueCase{"time",
                  R"(<table:table-cell office:value-type="time" office:time-value="PT12H30M00S">)"
                  R"(<text:p>12:30 PM</text:p></table:table-cell>)",
                  CellKind::Number, kHalfPastNoon, "", "12:30 PM", true},
        ValueCase{"boolean true",
                  R"(<table:table-cell office:value-type="boolean" office:boolean-value="true">)"
                  R"(<text:p>TRUE</text:p></table:table-cell>)",
                  CellKind::Boolean, 1, "", "TRUE", true},
        ValueCase{"boolean false",
                  R"(<table:table-cell office:value-type="boolean" office:boolean-value="false">)"
                  R"(<text:p>FALSE</text:p></table:table-cell>)",
                  CellKind::Boolean, 0, "", "FALSE", true},
        ValueCase{"string", textCell("hello"), CellKind::Text, 0, "hello", "hello", true},
        ValueCase{"string value attribute",
                  R"(<table:table-cell office:value-type="string" office:string-value="stored">)"
                  R"(<text:p>shown</text:p></table:table-cell>)",
                  CellKind::Text, 0, "stored", "shown", true},
        ValueCase{"error",
                  R"(<table:table-cell office:value-type="float" office:value="0")"
                  R"( calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>)",
                  CellKind::Error, 0, "#DIV/0!", "#DIV/0!", true},
        ValueCase{"value without paragraph",
                  R"(<table:table-cell office:value-type="float" office:value="7"/>)",
                  CellKind::Number, 7, "", "", false},
        ValueCase{"text without value type",
                  "<table:table-cell><text:p>t</text:p></table:table-cell>", CellKind::Text, 0, "t",
                  "t", true},
        ValueCase{"malformed date keeps its text",
                  R"(<table:table-cell office:value-type="date" office:date-value="someday">)"
                  R"(<text:p>someday</text:p></table:table-cell>)",
                  CellKind::Text, 0, "someday", "someday", true}),
    [](const auto& info) { return test::testName(info.param.name); });

// --- the displayed text of paragraphs -------------------------------------

struct TextCase {
  std::string name;
  std::string paragraphs;  // the cell's content
  // Both the displayed text and the stored text of the string cell must equal this.
  std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

class OdsDisplayedTextTest : public OdsReaderTest,
                             public ::testing::WithParamInterface<TextCase> {};

// The cell is a string cell with no office:string-value attribute, so its stored text and its
// displayed text are both built from the paragraphs.
TEST_P(OdsDisplayedTextTest, AssemblesParagraphs) {
  const std::string cell = "<table:table-cell office:value-type=\"string\">" +
                           GetParam().paragraphs + "</table:table-cell>";
  const RecordingSink sink = read(sheet(row(cell)));
  // at(0) is used instead of [0] so that a missing sheet fails the test rather than reading out of
  // range.
  ASSERT_EQ(sink.sheets().at(0).cells.size(), 1u);
  EXPECT_EQ(sink.sheets()[0].cells[0].displayText, GetParam().expected);
  EXPECT_EQ(sink.sheets()[0].cells[0].text, GetParam().expected);
}

// Paragraphs are joined with newlines, and an empty paragraph gives an empty line. text:s gives
// text:c spaces, or one space when no count is given. Tabs and line breaks become \t and \n. Spans
// and links give only their text. Annotations and drawing frames are skipped. Raw XML white space
// collapses to single spaces, with leading space dropped. A space count of 999999999 is capped at
// 32767 spaces.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, OdsDisplayedTextTest,
    ::testing::Values(
        TextCase{"two paragraphs", "<text:p>one</text:p><text:p>two</text:p>", "one\ntwo"},
        TextCase{"empty middle paragraph", "<text:p>a</text:p><text:p/><text:p>b</text:p>",
                 "a\n\nb"},
        TextCase{"counted spaces", R"(<text:p>a<text:s text:c="3"/>b</text:p>)", "a   b"},
        TextCase{"one space", "<text:p><text:s/>lead</text:p>", " lead"},
        TextCase{"tab and line break", "<text:p>a<text:tab/>b<text:line-break/>c</text:p>",
                 "a\tb\nc"},
        TextCase{
            "span and link",
            R"(<text:p>x<text:span>y</text:span><text:a xlink:href="http://e.x/">z</text:a></text:p>)",
            "xyz"},
        TextCase{"comment left out",
                 "<office:annotation><dc:creator>me</dc:creator><text:p>note</text:p>"
                 "</office:annotation><text:p>cell</text:p>",
                 "cell"},
        TextCase{"drawing left out",
                 "<draw:frame><draw:text-box><text:p>in frame</text:p></draw:text-box></draw:frame>"
                 "<text:p>cell</text:p>",
                 "cell"},
        TextCase{"XML white space collapses", "<text:p>\n   a  \n b</text:p>", "a b"},
        TextCase{"escaped characters", "<text:p>&lt;&amp;&gt; &#x263A;</text:p>",
                 "<&> \xE2\x98\xBA"},
        TextCase{"absurd space count held", R"(<text:p><text:s text:c="999999999"/></text:p>)",
                 std::string(32767, ' ')}),
    [](const auto& info) { return test::testName(info.param.name); });

// --- layout: sheets, rows, columns ----------------------------------------

TEST_F(OdsReaderTest, SheetsArriveInOrderWithTheirNames) {
  // The third table has no table:name, so it takes the name Sheet3 from its position. The sheet
  // without rows is still reported.
  const RecordingSink sink = read(sheet(row(textCell("a")), "First") + sheet("", "Empty") +
                                  "<table:table>" + row(textCell("b")) + "</table:table>");
  ASSERT_EQ(sink.sheets().size(), 3u);
  EXPECT_EQ(sink.sheets()[0].name, "First");
  EXPECT_EQ(sink.sheets()[1].name, "Empty");
  EXPECT_TRUE(sink.sheets()[1].cells.empty());
  EXPECT_EQ(sink.sheets()[2].name, "Sheet3");
  // Each sheet, the empty one included, is reported as a worksheet and closed with its end call.
  for (const RecordedSheet& s : sink.sheets()) {
    EXPECT_TRUE(s.isWorksheet);
    EXPECT_TRUE(s.ended);
  }
  EXPECT_FALSE(sink.date1904());
}

// The repeated row starts with an empty cell, followed by a float cell repeated over two columns.
// Three repeats fill rows 2 to 4 with 6 cells; with top and bottom that makes 8, and bottom falls
// on row 5.
TEST_F(OdsReaderTest, RepeatedRowsAndColumnsGiveEveryCell) {
  const std::string cells =
      R"(<table:table-cell/><table:table-cell office:value-type="float" office:value="4")"
      R"( table:number-columns-repeated="2"><text:p>4</text:p></table:table-cell>)";
  const RecordingSink sink =
      read(sheet(row(textCell("top")) + row(cells, R"(table:number-rows-repeated="3")") +
                 row(textCell("bottom"))));
  const RecordedSheet& s = sink.sheets().at(0);
  ASSERT_EQ(s.cells.size(), 8u);
  for (int r = 2; r <= 4; ++r) {
    // The leading empty cell moves the column on but adds no cell.
    EXPECT_EQ(s.at(r, 1), nullptr) << "row " << r;
    for (int c = 2; c <= 3; ++c) {
      ASSERT_NE(s.at(r, c), nullptr) << r << "," << c;
      EXPECT_EQ(s.at(r, c)->number, 4);
    }
  }
  ASSERT_NE(s.at(5, 1), nullptr);
  EXPECT_EQ(s.at(5, 1)->text, "bottom");
}

// The spanned cell sits in column 1. The two covered cells take columns 2 and 3 and their text is
// dropped, so "after" lands in column 4 and only two cells are emitted.
TEST_F(OdsReaderTest, CoveredCellsTakeTheirColumnsAndShowNothing) {
  const std::string cells =
      R"(<table:table-cell table:number-columns-spanned="3" office:value-type="string">)"
      R"(<text:p>merged</text:p></table:table-cell>)"
      R"(<table:covered-table-cell table:number-columns-repeated="2"><text:p>hidden</text:p>)"
      R"(</table:covered-table-cell>)" +
      textCell("after");
  const RecordedSheet s = read(sheet(row(cells))).sheets().at(0);
  ASSERT_EQ(s.cells.size(), 2u);
  EXPECT_EQ(s.at(1, 1)->text, "merged");
  ASSERT_NE(s.at(1, 4), nullptr);
  EXPECT_EQ(s.at(1, 4)->text, "after");
}

// Header rows and row groups only wrap rows. The rows inside them are numbered in document order
// together with the plain rows, giving rows 1, 2 and 3.
TEST_F(OdsReaderTest, RowsInsideGroupsAndHeadersCount) {
  const RecordedSheet s =
      read(sheet("<table:table-header-rows>" + row(textCell("h")) +
                 "</table:table-header-rows><table:table-row-group>" + row(textCell("g")) +
                 "</table:table-row-group>" + row(textCell("r"))))
          .sheets()
          .at(0);
  ASSERT_EQ(s.cells.size(), 3u);
  EXPECT_EQ(s.at(1, 1)->text, "h");
  EXPECT_EQ(s.at(2, 1)->text, "g");
  EXPECT_EQ(s.at(3, 1)->text, "r");
}

// The paragraph inside the shape's text box must neither become a cell nor take a row, so "a"
// stays at row 1.
TEST_F(OdsReaderTest, ShapesOfTheSheetAddNoCells) {
  const RecordedSheet s =
      read(sheet("<table:shapes><draw:frame><draw:text-box><text:p>shape</text:p>"
                 "</draw:text-box></draw:frame></table:shapes>" +
                 row(textCell("a"))))
          .sheets()
          .at(0);
  ASSERT_EQ(s.cells.size(), 1u);
  EXPECT_EQ(s.at(1, 1)->text, "a");
}

// The blank rows and columns an office suite writes out to the sheet's
// edge: styled, empty, repeated a million times. They must not count.
TEST_F(OdsReaderTest, EmptyRepeatsToTheEdgeEmitNothing) {
  // This cell has a style but no value and no text, so it must emit nothing even when repeated.
  const std::string styledEmpty =
      R"(<table:table-cell table:style-name="ce1" table:number-columns-repeated="16383"/>)";
  // Row 1 is "a" plus 16383 styled blanks, reaching column 16384. The empty row repeated 1048574
  // times covers rows 2 to 1048575. The last row is therefore 1048576, where 16383 empty cells
  // push "corner" into column 16384, the last position in range, which is accepted.
  const RecordingSink sink = read(sheet(
      row(textCell("a") + styledEmpty) +
      row(R"(<table:table-cell table:number-columns-repeated="16384"/>)",
          R"(table:number-rows-repeated="1048574")") +
      row(R"(<table:table-cell table:number-columns-repeated="16383"/>)" + textCell("corner"))));
  const RecordedSheet& s = sink.sheets().at(0);
  ASSERT_EQ(s.cells.size(), 2u);
  EXPECT_EQ(s.at(1, 1)->text, "a");
  ASSERT_NE(s.at(1048576, 16384), nullptr);
  EXPECT_EQ(s.at(1048576, 16384)->text, "corner");
}

// The repeat counts are far past both sheet limits, the column count even past the 64-bit range,
// but they only repeat empty cells after all content. So they cause no failure and no cells,
// unlike the content past the limits in OdsRefusalTest.
TEST_F(OdsReaderTest, EmptyRepeatsBeyondTheEdgeAreHarmless) {
  const RecordingSink sink = read(
      sheet(row(textCell("a") +
                R"(<table:table-cell table:number-columns-repeated="99999999999999999999"/>)") +
            row("<table:table-cell/>", R"(table:number-rows-repeated="99999999999")")));
  ASSERT_EQ(sink.sheets().at(0).cells.size(), 1u);
}

// 6000 rows of roughly 120 bytes of XML each make a content body of several hundred kilobytes.
// Every row must still arrive once, in order, with its whole text.
TEST_F(OdsReaderTest, ManyRowsStreamAcrossReadChunks) {
  std::string rows;
  for (int r = 1; r <= 6000; ++r) rows += row(textCell("row number " + std::to_string(r)));
  const RecordedSheet s = read(sheet(rows)).sheets().at(0);
  ASSERT_EQ(s.cells.size(), 6000u);
  for (int r = 1; r <= 6000; ++r) {
    // Cells are recorded in the order they are emitted, so index r - 1 holds row r.
    ASSERT_EQ(s.cells[r - 1].row, r);
    ASSERT_EQ(s.cells[r - 1].text, "row number " + std::to_string(r));
  }
}

// Namespaces decide, not prefixes: a file may name them as it likes, and a
// name of another namespace is not the table's even where its local part is.
TEST_F(OdsReaderTest, NamesAreKnownByTheirNamespaceNotTheirPrefix) {
  // The prefixes o, t and p are bound to the office, table and text namespaces, while the prefix
  // table is bound to an unrelated namespace. So table:value on the first cell is ignored, and its
  // number stays 2 from o:value. The table:table-cell element is not a cell and takes no column,
  // which leaves "b" in column 2.
  const RecordingSink sink = readContent(
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<o:document-content xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
      R"( xmlns:t="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
      R"( xmlns:p="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
      R"( xmlns:table="urn:example:not-the-table"><o:body><o:spreadsheet>)"
      R"(<t:table t:name="Renamed"><t:table-row>)"
      R"(<t:table-cell table:value="9" o:value-type="float" o:value="2"><p:p>2</p:p></t:table-cell>)"
      R"(<table:table-cell><p:p>not a cell</p:p></table:table-cell>)"
      R"(<t:table-cell o:value-type="string"><p:p>b</p:p></t:table-cell>)"
      R"(</t:table-row></t:table></o:spreadsheet></o:body></o:document-content>)");
  ASSERT_EQ(sink.sheets().size(), 1u);
  const RecordedSheet& s = sink.sheets()[0];
  EXPECT_EQ(s.name, "Renamed");
  ASSERT_EQ(s.cells.size(), 2u);
  ASSERT_NE(s.at(1, 1), nullptr);
  EXPECT_EQ(s.at(1, 1)->number, 2);
  ASSERT_NE(s.at(1, 2), nullptr);
  EXPECT_EQ(s.at(1, 2)->text, "b");
}

}  // namespace
}  // namespace gt::sheet
