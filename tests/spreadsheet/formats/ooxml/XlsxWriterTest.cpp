// Saving as .xlsx, .xlsm, .xltx and .xltm: every kind of cell, the text
// format and texts that XML cannot hold as they are read back by our reader
// as they were written; the parts as office suites expect them; LibreOffice
// showing the cells we wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "../WriterSamples.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/formats/ooxml/XlsxStreamWriter.h"
#include "spreadsheet/libreoffice/Converter.h"
#include "spreadsheet/model/EngineInternals.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::readZipPart;
using test::TestFolder;

using test::expectCellKinds;
using test::putCell;

// Besides the round trip, the folder holds only out.xlsx afterwards, so a save leaves no other
// file behind.
TEST(XlsxWriting, OurReaderReadsEveryCellBack) {
  TestFolder scratch;
  Application app;
  Workbook& book = test::addSample(app);
  book.saveAs(scratch.path("out.xlsx"));
  test::expectSampleReadBack(book, app.open(scratch.path("out.xlsx")));
  EXPECT_EQ(test::entriesOf(scratch.path()), std::vector<std::string>{"out.xlsx"});
}

// Texts that XML cannot hold as they are, or that a reader would change.
struct TextCase {
  std::string written;
  // readBack differs from written only where the bytes cannot survive, as with invalid UTF-8
  // becoming U+FFFD.
  std::string readBack;
  // Empty means the sheet part is not searched for this case.
  std::string inXml;  // what the sheet part holds for it, where it matters
};

// Control characters and U+FFFE/U+FFFF are written as _xHHHH_. A literal _xHHHH_ gets its
// underscore escaped as _x005F_, so the reader does not undo it. Near misses (three hex digits,
// capital X, a non-hex digit, no closing underscore) stay as they are, and the trailing "<" checks
// the text ends there. A carriage return goes out as &#13;, so XML line-end handling cannot turn
// it into a line feed.
const TextCase kTextCases[] = {
    {"<b>&amp; \"quoted\" 'single'</b>", "<b>&amp; \"quoted\" 'single'</b>",
     "&lt;b&gt;&amp;amp; \"quoted\" 'single'&lt;/b&gt;"},
    {"  spaces around  ", "  spaces around  ", "<t xml:space=\"preserve\">  spaces around  </t>"},
    {"\tlines\nand\n", "\tlines\nand\n", ""},
    {"carriage\r\nreturn\r", "carriage\r\nreturn\r", "carriage&#13;\nreturn&#13;"},
    {"bell\x07 unit\x1F vtab\x0B nul" + std::string(1, '\0') + "!",
     "bell\x07 unit\x1F vtab\x0B nul" + std::string(1, '\0') + "!",
     "bell_x0007_ unit_x001F_ vtab_x000B_ nul_x0000_!"},
    {"_x0041_ stays _x005f_ literal", "_x0041_ stays _x005f_ literal",
     "_x005F_x0041_ stays _x005F_x005f_ literal"},
    {"not escapes: _x41_ _X0041_ _x00G1_ _x0041", "not escapes: _x41_ _X0041_ _x00G1_ _x0041",
     "not escapes: _x41_ _X0041_ _x00G1_ _x0041<"},
    {"\uFFFE and \uFFFF", "\uFFFE and \uFFFF", "_xFFFE_ and _xFFFF_"},
    {"\U0001F600 \U0001D11E \u65E5\u672C", "\U0001F600 \U0001D11E \u65E5\u672C", ""},
    {"broken \xff\xc3 bytes", "broken \uFFFD\uFFFD bytes", ""},
};

TEST(XlsxWriting, TextsReadBackAsTheyWere) {
  std::vector<std::string> written;
  for (const TextCase& c : kTextCases) written.push_back(c.written);
  TestFolder scratch;
  Application app;
  const std::string path = scratch.path("texts.xlsx");
  // Each case goes into column A as a Text cell, one row per case in array order. The loop below
  // walks the rows in that same order.
  Sheet& reread = test::textsReadBack(app, path, written,
                                      [](Sheet& sheet, int32_t row, const std::string& text) {
                                        putCell(sheet, row, 1, CellKind::Text, text);
                                      });
  const std::string sheetXml = readZipPart(path, "xl/worksheets/sheet1.xml");
  int32_t row = 1;
  for (const TextCase& c : kTextCases) {
    EXPECT_EQ(reread.text(row++, 1), c.readBack) << c.written;
    if (!c.inXml.empty()) {
      EXPECT_NE(sheetXml.find(c.inXml), std::string::npos) << c.inXml;
    }
  }
}

TEST(XlsxWriting, NumbersBooleansAndErrorsKeepTheirKinds) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  Sheet& sheet = book.sheet(1);
  // Row 1 holds error-like cells and an infinity. Row 2 holds booleans and numbers whose exact
  // bits must survive.
  putCell(sheet, 1, 1, CellKind::Error, "#N/A");
  putCell(sheet, 1, 2, CellKind::Error, "#DIV/0!");
  // An error code of another application stays what it shows.
  putCell(sheet, 1, 3, CellKind::Error, "Err:502");
  // Excel holds no infinite number; it shows one as #NUM!.
  putCell(sheet, 1, 4, CellKind::Number, "", std::numeric_limits<double>::infinity());
  putCell(sheet, 2, 1, CellKind::Boolean, "", 1);
  putCell(sheet, 2, 2, CellKind::Boolean, "", 0);
  putCell(sheet, 2, 3, CellKind::Number, "", 0.1 + 0.2);
  putCell(sheet, 2, 4, CellKind::Number, "", -1e-300);
  const std::string path = scratch.path("kinds.xlsx");
  book.saveAs(path);

  const std::string sheetXml = readZipPart(path, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheetXml.find("<row r=\"1\"><c r=\"A1\" t=\"e\"><v>#N/A</v></c>"), std::string::npos)
      << sheetXml;
  // 0.1 + 0.2 is not 0.3 as a double, so the writer must give all 17 digits for it to read back
  // equal.
  EXPECT_NE(sheetXml.find("<c r=\"C2\"><v>0.30000000000000004</v></c>"), std::string::npos)
      << "the shortest text that reads back as the same number";
  EXPECT_NE(sheetXml.find("<c r=\"D2\"><v>-1e-300</v></c>"), std::string::npos);

  Sheet& reread = app.open(path).sheet(1);
  // Err:502 comes back as Text and infinity as the error #NUM!. The booleans and numbers keep
  // their kinds with empty text, so their values are checked through the cell store below.
  expectCellKinds(reread, {
                              {1, 1, CellKind::Error, "#N/A"},
                              {1, 2, CellKind::Error, "#DIV/0!"},
                              {1, 3, CellKind::Text, "Err:502"},
                              {1, 4, CellKind::Error, "#NUM!"},
                              {2, 1, CellKind::Boolean, ""},
                              {2, 2, CellKind::Boolean, ""},
                              {2, 3, CellKind::Number, ""},
                              {2, 4, CellKind::Number, ""},
                          });
  // The comparisons are exact, so true and false must come back as 1 and 0, and the two numbers
  // bit for bit.
  const CellStore& cells = EngineInternals::cells(reread);
  EXPECT_EQ(cells.find(2, 1)->number, 1);
  EXPECT_EQ(cells.find(2, 2)->number, 0);
  EXPECT_EQ(cells.find(2, 3)->number, 0.1 + 0.2);
  EXPECT_EQ(cells.find(2, 4)->number, -1e-300);
}

TEST(XlsxWriting, NumberFormatsAreWorkbookFormatsAndTheTextFormatIsBuiltIn) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  Sheet& sheet = book.sheet(1);
  // A1 uses 0.00%, B1 uses the text format @, and A2 uses a quoted custom code.
  test::fillSheet(sheet,
                  {{1, 1, "12.50%", "0.00%"}, {1, 2, "0049", "@"}, {2, 1, "<7>", "\"<\"0\">\""}});
  sheet.setNumberFormat(2, 2, "0.00%");  // the same code again: the same style
  const std::string path = scratch.path("formats.xlsx");
  book.saveAs(path);

  const std::string styles = readZipPart(path, "xl/styles.xml");
  // Custom codes get ids from 164 in order of first use, and quotes and angle brackets are escaped
  // in the attribute. The text format is not listed here because it uses the built-in id 49.
  EXPECT_NE(
      styles.find("<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"0.00%\"/>"
                  "<numFmt numFmtId=\"165\" formatCode=\"&quot;&lt;&quot;0&quot;&gt;&quot;\"/>"
                  "</numFmts>"),
      std::string::npos)
      << styles;
  // Four cell styles: the default plus one for each of the three distinct codes. B2's second use
  // of 0.00% adds none.
  EXPECT_NE(styles.find("<cellXfs count=\"4\">"), std::string::npos) << styles;
  EXPECT_NE(styles.find("<xf numFmtId=\"49\""), std::string::npos) << styles;
  const std::string sheetXml = readZipPart(path, "xl/worksheets/sheet1.xml");
  // B2 has a format but no value, so it is written as an empty cell with style 1, the same style
  // as A1.
  EXPECT_NE(sheetXml.find("<c r=\"B2\" s=\"1\"/>"), std::string::npos) << sheetXml;

  Workbook& reread = app.open(path);
  EXPECT_EQ(reread.sheet(1).text(1, 1), "12.50%");
  EXPECT_EQ(reread.sheet(1).text(1, 2), "0049");
  EXPECT_TRUE(test::hasTextFormat(reread, reread.sheet(1), 1, 2));
  EXPECT_EQ(reread.sheet(1).text(2, 1), "<7>");
}

TEST(XlsxWriting, SheetsCarryTheirUsedRangeAndTheFirstIsSelected) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  // Sheets are added in front of each other: the last one first.
  book.sheet(1).setName("One");
  book.sheet(1).setValue(2, 3, "x");
  // addSheetBefore(1) puts the new sheet at tab 1, so the final order is Block, Empty, One, and
  // sheet1.xml is Block.
  book.addSheetBefore(1).setName("Empty");
  Sheet& block = book.addSheetBefore(1);
  block.setName("Block");
  block.setValue(3, 2, "top left");
  block.setValue(7, 4, "bottom right");
  const std::string path = scratch.path("ranges.xlsx");
  book.saveAs(path);

  const std::string blockXml = readZipPart(path, "xl/worksheets/sheet1.xml");
  // Block's cells span row 3 column 2 to row 7 column 4, giving B3:D7, and only the first tab is
  // selected.
  EXPECT_NE(blockXml.find("<dimension ref=\"B3:D7\"/><sheetViews><sheetView tabSelected=\"1\""),
            std::string::npos)
      << blockXml;
  // A sheet with no cells gets no dimension and an empty sheetData.
  const std::string empty = readZipPart(path, "xl/worksheets/sheet2.xml");
  EXPECT_EQ(empty.find("<dimension"), std::string::npos) << empty;
  EXPECT_EQ(empty.find("tabSelected"), std::string::npos) << empty;
  EXPECT_NE(empty.find("<sheetData></sheetData>"), std::string::npos) << empty;
  EXPECT_NE(readZipPart(path, "xl/worksheets/sheet3.xml").find("<dimension ref=\"C2\"/>"),
            std::string::npos);
  Workbook& reread = app.open(path);
  ASSERT_EQ(reread.sheetCount(), 3);
  EXPECT_EQ(reread.sheet(2).name(), "Empty");
  EXPECT_TRUE(EngineInternals::cells(reread.sheet(2)).rows().empty());
  EXPECT_EQ(reread.sheet(3).text(2, 3), "x");
}

TEST(XlsxWriting, ATextBeyondTheCellLimitFailsTheSaveNamingTheCell) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  book.sheet(1).setValue(1, 1, "fits");
  // 32,767 characters fit; a character beyond the BMP counts twice.
  putCell(book.sheet(1), 2, 1, CellKind::Text, std::string(32766, 'a') + "\u00e9");
  // This is B2. 32,766 + 2 = 32,768 UTF-16 units, one past the limit, while A2's 32,766 + 1 =
  // 32,767 units still fit.
  putCell(book.sheet(1), 2, 2, CellKind::Text, std::string(32766, 'a') + "\U0001F600");
  const std::string target = scratch.path("long.xlsx");
  test::writeFile(target, "the earlier file");
  try {
    book.saveAs(target);
    FAIL() << "a text past the limit was saved";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "Cannot save 'long.xlsx': cell B2 of sheet 'Sheet1' holds more than the 32,767 "
              "characters an .xlsx cell holds");
  }
  // The failed save leaves the earlier file's bytes untouched and leaves no other file in the
  // folder.
  EXPECT_EQ(test::readFile(target), "the earlier file");
  EXPECT_EQ(test::entriesOf(scratch.path()), std::vector<std::string>{"long.xlsx"});
}

// The writer takes rows as they are made, without a workbook behind them.
TEST(XlsxStreamWriting, RowsFedOneByOneMakeAWorkbook) {
  TestFolder scratch;
  const std::string path = scratch.path("fed.xlsm");
  {
    // The writer is scoped in braces so it is destroyed before the file is opened below.
    XlsxStreamWriter writer(path, "xlsm", "Cannot save 'fed.xlsm': ");
    // styleFor returns the style index of a number format code. Here it is the text format, used
    // to give an empty cell a format.
    const uint32_t text = writer.styleFor("@");
    writer.beginSheet("Fed");
    // Only odd rows are fed, so row 2 stays empty. Columns are 0-based: 0, 5 and 6 become A, F and
    // G, so row 2999 gives "row 2999" and 2999 * 0.5 = 1499.5.
    for (int32_t row = 1; row <= 3000; row += 2) {
      const std::string label = "row " + std::to_string(row);
      const XlsxCell cells[] = {
          {.column = 0, .kind = CellKind::Text, .text = label},
          {.column = 5, .kind = CellKind::Number, .number = row * 0.5, .text = {}},
          {.column = 6, .kind = CellKind::Empty, .style = text, .text = {}}};
      writer.row(row, cells);
    }
    writer.endSheet();
    writer.beginSheet("Second");
    writer.endSheet();
    // "fed" clashes with "Fed", so sheet names are compared without regard to case.
    EXPECT_THROW(writer.beginSheet("fed"), Failure) << "two sheets of one name";
    writer.finish();
  }
  Application app;
  Workbook& book = app.open(path);
  ASSERT_EQ(book.sheetCount(), 2);
  EXPECT_EQ(book.sheet(1).text(2999, 1), "row 2999");
  EXPECT_EQ(book.sheet(1).text(2999, 6), "1499.5");
  EXPECT_EQ(book.sheet(1).text(2, 1), "");
  EXPECT_TRUE(test::hasTextFormat(book, book.sheet(1), 1, 7));
  // The xlsm kind passed to the writer selects the macro-enabled main content type.
  EXPECT_NE(readZipPart(path, "[Content_Types].xml")
                .find("ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\""),
            std::string::npos);
}

TEST(XlsxStreamWriting, AWorkbookWithoutSheetsGetsAnEmptySheet1) {
  TestFolder scratch;
  const std::string path = scratch.path("bare.xlsx");
  {
    // finish with no sheet begun still writes a workbook, with one empty sheet named Sheet1.
    XlsxStreamWriter writer(path, "xlsx", "Cannot save 'bare.xlsx': ");
    writer.finish();
  }
  Application app;
  Workbook& book = app.open(path);
  ASSERT_EQ(book.sheetCount(), 1);
  EXPECT_EQ(book.sheet(1).name(), "Sheet1");
}

// LibreOffice opens our files and saves them as .xlsx of its own, which our
// reader reads.
class LibreOfficeXlsxWriter : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp skips every test of the fixture when no LibreOffice is found.
    if (findLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    std::filesystem::create_directory(converted_);
  }

  Workbook& throughLibreOffice(const std::string& ours) {
    return app_.open(convertWithLibreOffice(ours, "xlsx", converted_));
  }

  TestFolder scratch_;
  // Declared after scratch_, so scratch_ is built first and its path is ready here.
  const std::string converted_ = scratch_.path("converted");
  Application app_;
};

TEST_F(LibreOfficeXlsxWriter, OpensOurFilesAndShowsTheCellsWeWrote) {
  test::expectLibreOfficeShowsOurSample({"xlsx", "xlsm", "xltx", "xltm"}, "General");
}

// Excel's escape is undone as our reader undoes it, so control characters
// and literal escapes come back as they were; of a carriage return and line
// feed LibreOffice keeps the line feed, as it does with a file of its own.
TEST_F(LibreOfficeXlsxWriter, ReadsOurEscapedTexts) {
  Workbook& book = app_.add();
  const struct {
    std::string written;
    std::string shown;
  } cases[] = {
      {"_x0041_ and _x005F_ stay", "_x0041_ and _x005F_ stay"},
      {"bell\x07 unit\x1F end", "bell\x07 unit\x1F end"},
      {"carriage\r\nreturn", "carriage\nreturn"},
      {"<&> \U0001F600", "<&> \U0001F600"},
  };
  int32_t row = 1;
  for (const auto& c : cases) book.sheet(1).setValue(row++, 1, c.written);
  book.saveAs(scratch_.path("escapes.xlsx"));
  Workbook& reread = throughLibreOffice(scratch_.path("escapes.xlsx"));
  row = 1;
  for (const auto& c : cases) EXPECT_EQ(reread.sheet(1).text(row++, 1), c.shown) << c.written;
}

}  // namespace
}  // namespace gt::sheet
