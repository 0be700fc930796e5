// Saving as .xlsb: every kind of cell and the number formats read back by our
// reader as they were written and as the xlsx writer writes them; sheets fed
// out of their tab order; LibreOffice showing the cells we wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "../WriterSamples.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/formats/xlsb/XlsbStreamWriter.h"
#include "spreadsheet/libreoffice/ChildProcess.h"
#include "spreadsheet/libreoffice/Converter.h"
#include "spreadsheet/model/EngineInternals.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::TestFolder;

using test::expectCellKinds;
using test::putCell;

// addSample fills the workbook, and the reopened .xlsb must match it; the last check requires the
// folder to hold only out.xlsb afterwards, so nothing the save wrote beside the target may remain.
TEST(XlsbWriting, OurReaderReadsEveryCellBack) {
  TestFolder scratch;
  Application app;
  Workbook& book = test::addSample(app);
  book.saveAs(scratch.path("out.xlsb"));
  test::expectSampleReadBack(book, app.open(scratch.path("out.xlsb")));
  EXPECT_EQ(test::entriesOf(scratch.path()), std::vector<std::string>{"out.xlsb"});
}

TEST(XlsbWriting, HoldsWhatTheXlsxWriterHolds) {
  TestFolder scratch;
  Application app;
  // A number format with a coloured section for negatives, plus a date-time format on A1 below,
  // gives both writers more than General to carry; the .xlsx result is the one the .xlsb result
  // must equal.
  Workbook& book = test::addSample(app, "#,##0.00;[Red](#,##0.00)");
  book.sheet(1).setNumberFormat(1, 1, "yyyy-mm-dd hh:mm");
  book.saveAs(scratch.path("same.xlsx"));
  book.saveAs(scratch.path("same.xlsb"));
  test::expectSameCells(app.open(scratch.path("same.xlsx")), app.open(scratch.path("same.xlsb")));
  // Each of these parts must be present in the .xlsb package and hold at least one byte.
  const std::vector<std::string> parts = {
      "[Content_Types].xml", "_rels/.rels",     "xl/_rels/workbook.bin.rels",
      "xl/styles.bin",       "xl/workbook.bin", "xl/worksheets/sheet1.bin"};
  for (const std::string& part : parts) {
    EXPECT_FALSE(test::readZipPart(scratch.path("same.xlsb"), part).empty()) << part;
  }
}

TEST(XlsbWriting, NumbersBooleansAndErrorsKeepTheirKinds) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  Sheet& sheet = book.sheet(1);
  putCell(sheet, 1, 1, CellKind::Error, "#N/A");
  putCell(sheet, 1, 2, CellKind::Error, "#GETTING_DATA");
  // An error code of another application stays what it shows.
  putCell(sheet, 1, 3, CellKind::Error, "Err:502");
  // Excel holds no infinite number; it shows one as #NUM!.
  putCell(sheet, 1, 4, CellKind::Number, "", std::numeric_limits<double>::quiet_NaN());
  putCell(sheet, 2, 1, CellKind::Boolean, "", 1);
  putCell(sheet, 2, 2, CellKind::Boolean, "", 0);
  putCell(sheet, 2, 3, CellKind::Number, "", 0.1 + 0.2);
  // Column 16384 and row 1048576 are the last column and row a sheet has, so cells at both edges
  // of the grid are written and read back.
  putCell(sheet, 2, 16384, CellKind::Number, "", -1e-300);
  putCell(sheet, 1048576, 1, CellKind::Text, "last row");
  const std::string path = scratch.path("kinds.xlsb");
  book.saveAs(path);

  Sheet& reread = app.open(path).sheet(1);
  // Err:502 comes back as plain text because the format has no such error code, and the NaN number
  // comes back as the #NUM! error.
  expectCellKinds(reread, {
                              {1, 1, CellKind::Error, "#N/A"},
                              {1, 2, CellKind::Error, "#GETTING_DATA"},
                              {1, 3, CellKind::Text, "Err:502"},
                              {1, 4, CellKind::Error, "#NUM!"},
                              {2, 1, CellKind::Boolean, ""},
                              {2, 2, CellKind::Boolean, ""},
                              {2, 3, CellKind::Number, ""},
                              {2, 16384, CellKind::Number, ""},
                              {1048576, 1, CellKind::Text, "last row"},
                          });
  // Values are compared exactly: 0.1 + 0.2 is 0.30000000000000004, not 0.3, so only a bit-for-bit
  // round trip passes.
  const CellStore& cells = EngineInternals::cells(reread);
  EXPECT_EQ(cells.find(2, 1)->number, 1);
  EXPECT_EQ(cells.find(2, 2)->number, 0);
  EXPECT_EQ(cells.find(2, 3)->number, 0.1 + 0.2);
  EXPECT_EQ(cells.find(2, 16384)->number, -1e-300);
}

TEST(XlsbWriting, ATextBeyondTheCellLimitFailsTheSaveNamingTheCell) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  // 32,767 characters fit; a character beyond the BMP counts twice.
  putCell(book.sheet(1), 2, 1, CellKind::Text, std::string(32766, 'a') + "\u00e9");
  // 32,766 'a's plus U+1F600 is 32,766 + 2 = 32,768 UTF-16 units, one over, so B2 (row 2, column
  // 2) is the cell the message names, while A2 with its 32,767 units fits.
  putCell(book.sheet(1), 2, 2, CellKind::Text, std::string(32766, 'a') + "\U0001F600");
  const std::string target = scratch.path("long.xlsb");
  // An earlier file at the target must still hold its old content after the failed save, as the
  // last check confirms.
  test::writeFile(target, "the earlier file");
  try {
    book.saveAs(target);
    FAIL() << "a text past the limit was saved";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "Cannot save 'long.xlsb': cell B2 of sheet 'Sheet1' holds more than the 32,767 "
              "characters an .xlsb cell holds");
  }
  EXPECT_EQ(test::readFile(target), "the earlier file");
}

// Sheets written as they are filled get their names and tab order at the end.
TEST(XlsbStreamWriting, SheetsFedOutOfTabOrderTakeTheirPlaces) {
  TestFolder scratch;
  const std::string path = scratch.path("fed.xlsb");
  {
    XlsbStreamWriter writer(path, "Cannot save 'fed.xlsb': ");
    // styleFor returns the style index for the '@' text format, given below to an otherwise empty
    // cell.
    const uint32_t text = writer.styleFor("@");
    // Sheets are fed 'second' first and 'first' after, the reverse of the tab order given to
    // finish.
    for (const char* label : {"second", "first"}) {
      writer.beginSheetPart();
      // Only the odd rows from 1 to 2999 are written, 1500 rows per sheet, so every row has a gap
      // before it.
      for (int32_t row = 1; row <= 3000; row += 2) {
        const std::string content = label + std::to_string(row);
        // Columns here count from 0: column 0 reads back as column 1, 1500 as 1501 and 1501 as
        // 1502.
        const XlsxCell cells[] = {
            {.column = 0, .kind = CellKind::Text, .text = content},
            {.column = 1500, .kind = CellKind::Number, .number = row * 0.5, .text = {}},
            {.column = 1501, .kind = CellKind::Empty, .style = text, .text = {}}};
        writer.row(row, cells);
      }
      writer.endSheet();
    }
    // The 1904 date system is set after the sheets are written and before finish, and the reopened
    // book reports it.
    writer.setDate1904(true);
    // Each pair gives a tab name and the 1-based order in which its sheet was fed, with 0 for a
    // sheet that has no fed part: 'First' takes the second fed sheet, 'Second' the first, and
    // 'Empty' neither.
    writer.finish({{"First", 2}, {"Empty", 0}, {"Second", 1}});
  }
  Application app;
  Workbook& book = app.open(path);
  ASSERT_EQ(book.sheetCount(), 3);
  EXPECT_TRUE(book.date1904());
  EXPECT_EQ(book.sheet(1).name(), "First");
  // Row 2999 is the last odd row written, and its number cell holds 2999 * 0.5 = 1499.5.
  EXPECT_EQ(book.sheet(1).text(2999, 1), "first2999");
  EXPECT_EQ(book.sheet(1).text(2999, 1501), "1499.5");
  EXPECT_TRUE(test::hasTextFormat(book, book.sheet(1), 1, 1502));
  EXPECT_EQ(book.sheet(2).name(), "Empty");
  // The sheet mapped to 0 reads back with no texts at all.
  EXPECT_TRUE(test::textsOf(book.sheet(2)).empty());
  EXPECT_EQ(book.sheet(3).text(1, 1), "second1");
}

// LibreOffice opens our files and saves them as .xlsx of its own, which our
// reader reads.
class LibreOfficeXlsbWriter : public testing::Test {
 protected:
  void SetUp() override {
    // Without an installed LibreOffice every test of this fixture is skipped, not failed.
    if (findLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  }
};

TEST_F(LibreOfficeXlsbWriter, OpensOurFilesAndShowsTheCellsWeWrote) {
  test::expectLibreOfficeShowsOurSample({"xlsb"}, "General");
}

// Its text export of our first sheet, in UTF-8 with the cells as shown,
// holds the texts we show.
TEST_F(LibreOfficeXlsbWriter, ExportsTheTextsWeShow) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  Sheet& sheet = book.sheet(1);
  sheet.setValue(1, 1, "Grüße 日本");
  sheet.setValue(1, 2, "12.5");
  sheet.setNumberFormat(1, 2, "0.00");
  // Under the '@' text format, '0049' keeps its leading zeros, as the expected row shows.
  sheet.setValue(2, 1, "0049");
  sheet.setNumberFormat(2, 1, "@");
  sheet.setValue(2, 3, "TRUE");
  // A date serial: its fraction .75 of a day shows as 18:00 under the format below.
  sheet.setValue(3, 2, "45356.75");
  sheet.setNumberFormat(3, 2, "yyyy-mm-dd hh:mm");
  book.saveAs(scratch.path("ours.xlsb"));
  // The -env:UserInstallation option points LibreOffice at a profile inside the scratch folder,
  // not the user's own; the run gets five minutes, and its output goes to soffice.log.
  const ChildOutcome run = runChild(
      {findLibreOffice(), "-env:UserInstallation=file://" + scratch.path("profile"), "--headless",
       "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true", "--outdir",
       scratch.path("converted"), scratch.path("ours.xlsb")},
      scratch.path("soffice.log"), std::chrono::minutes(5));
  // On failure the log is printed, so the reason for the failed conversion shows.
  ASSERT_TRUE(run.exited && run.exitStatus == 0) << test::readFile(scratch.path("soffice.log"));
  Workbook& ours = app.open(scratch.path("ours.xlsb"));
  std::string shown;
  // Builds the 3x3 block as CSV lines: a comma between columns, a newline after the third, and
  // nothing for empty cells.
  for (int32_t row = 1; row <= 3; ++row) {
    for (int32_t column = 1; column <= 3; ++column) {
      shown += ours.sheet(1).text(row, column) + (column < 3 ? "," : "\n");
    }
  }
  // 12.5 under 0.00 shows as 12.50, and empty cells leave empty fields between the commas.
  EXPECT_EQ(shown, "Grüße 日本,12.50,\n0049,,TRUE\n,2024-03-05 18:00,\n");
  // LibreOffice's CSV of the .xlsb must equal, byte for byte, what our reader shows for the same
  // file.
  EXPECT_EQ(test::readFile(scratch.path("converted/ours.csv")), shown);
}

}  // namespace
}  // namespace gt::sheet
