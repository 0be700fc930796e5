// What only the binary workbook (.xlsb) reader meets: every cell record in
// its long and short forms, formulas' last values, the date system, and
// damaged parts reported with the file, the part and the record. The sales
// book as SheetJS writes it is read in WorkbookReadingTest.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../RecordingSink.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/formats/xlsb/XlsbReader.h"
#include "support/TestFolder.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::xlsbCell;
using test::xlsbRecord;
using test::xlsbRow;
using test::xlsbU32;
using test::xlsbWideString;

// The double's 64 bits go out as two 32-bit fields through xlsbU32, low half first. For 0.5, whose
// bits are 0x3FE0000000000000, that is 0 and then 0x3FE00000.
std::string xnum(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return xlsbU32(static_cast<uint32_t>(bits)) + xlsbU32(static_cast<uint32_t>(bits >> 32));
}

// A formula's fields after its value: flags, then a formula of no tokens.
const std::string kFormulaTail = std::string(2, '\0') + xlsbU32(0) + xlsbU32(0);

struct CellCase {
  const char* what;
  // Cell records that follow the row-0 record, so they all fall in row 1.
  std::string records;  // of row 1
  // Every cell the sheet should show, with its text. Cells not listed must show nothing.
  test::CellTexts texts;
};

class XlsbCells : public testing::TestWithParam<CellCase> {};

TEST_P(XlsbCells, ShowTheirValues) {
  const test::TestFolder scratch;
  const std::string path = scratch.path("cells.xlsb");
  // The case's records are put after a row record for row 0, and the whole map of shown texts is
  // compared, so an extra cell fails the test.
  test::writeZip(path, test::xlsbPackage(xlsbRow(0) + GetParam().records));
  Application app;
  EXPECT_EQ(test::textsOf(app.open(path).sheet(1)), GetParam().texts);
}

// In RK cases the low bit marks hundredths and the next bit marks a whole number in the upper 30
// bits. (42 << 2) | 2 is 42; -1234 * 4 | 3 is -12.34. With both bits clear, the 32 bits are the
// top half of a double, and 0x3FE00000 is 0.5. Style 1 shows two decimals, as in 3.14 and 2.00.
INSTANTIATE_TEST_SUITE_P(
    Kinds, XlsbCells,
    testing::Values(
        CellCase{
            "RkInteger", xlsbRecord(2, xlsbCell(0) + xlsbU32((42u << 2) | 2)), {{{1, 1}, "42"}}},
        CellCase{"RkNegativeHundredths",
                 xlsbRecord(2, xlsbCell(1) + xlsbU32(static_cast<uint32_t>(-1234 * 4) | 3)),
                 {{{1, 2}, "-12.34"}}},
        CellCase{"RkDouble", xlsbRecord(2, xlsbCell(0) + xlsbU32(0x3FE00000)), {{{1, 1}, "0.5"}}},
        CellCase{"RealInACustomFormat",
                 xlsbRecord(5, xlsbCell(0, 1) + xnum(3.14159)),
                 {{{1, 1}, "3.14"}}},
        CellCase{
            "Booleans",
            xlsbRecord(4, xlsbCell(0) + "\1") + xlsbRecord(4, xlsbCell(1) + std::string(1, '\0')),
            {{{1, 1}, "TRUE"}, {{1, 2}, "FALSE"}}},
        CellCase{"Errors",
                 xlsbRecord(3, xlsbCell(0) + "\x07") + xlsbRecord(3, xlsbCell(1) + "\x2a"),
                 {{{1, 1}, "#DIV/0!"}, {{1, 2}, "#N/A"}}},
        CellCase{"SharedAndInlineTexts",
                 xlsbRecord(7, xlsbCell(0) + xlsbU32(1)) +
                     xlsbRecord(6, xlsbCell(2) + xlsbWideString(u"Gr\u00fc\u00dfe \U0001F600")),
                 {{{1, 1}, "second 2"}, {{1, 3}, "Grüße 😀"}}},
        CellCase{
            "RichTextRunsLeftOut",
            xlsbRecord(62, xlsbCell(0) + "\1" + xlsbWideString(u"rich") + xlsbU32(1) + xlsbU32(0)),
            {{{1, 1}, "rich"}}},
        CellCase{"FormulasShowTheirLastValues",
                 xlsbRecord(9, xlsbCell(0) + xnum(7.5) + kFormulaTail) +
                     xlsbRecord(8, xlsbCell(1) + xlsbWideString(u"joined") + kFormulaTail) +
                     xlsbRecord(10, xlsbCell(2) + "\1" + kFormulaTail) +
                     xlsbRecord(11, xlsbCell(3) + "\x17" + kFormulaTail),
                 {{{1, 1}, "7.5"}, {{1, 2}, "joined"}, {{1, 3}, "TRUE"}, {{1, 4}, "#REF!"}}},
        // A short cell is in the column after the cell before it; first in its
        // row, in column A.
        CellCase{"ShortFormsFollowTheCellBefore",
                 xlsbRecord(18, xlsbU32(0) + xlsbU32(0)) +
                     xlsbRecord(6, xlsbCell(4) + xlsbWideString(u"e")) +
                     xlsbRecord(17, xlsbU32(0) + xlsbWideString(u"f")) +
                     xlsbRecord(16, xlsbU32(1) + xnum(2)) +
                     xlsbRecord(13, xlsbU32(0) + xlsbU32((5u << 2) | 2)) +
                     xlsbRecord(15, xlsbU32(0) + "\1") + xlsbRecord(14, xlsbU32(0) + "\x24") +
                     xlsbRecord(12, xlsbU32(1)),
                 {{{1, 1}, "first 1"},
                  {{1, 5}, "e"},
                  {{1, 6}, "f"},
                  {{1, 7}, "2.00"},
                  {{1, 8}, "5"},
                  {{1, 9}, "TRUE"},
                  {{1, 10}, "#NUM!"}}},
        CellCase{"UnknownRecordsAreSkipped",
                 xlsbRecord(0x3FF, std::string(300, 'x')) +
                     xlsbRecord(6, xlsbCell(0) + xlsbWideString(u"after")),
                 {{{1, 1}, "after"}}}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.what); });

// A blank record (type 1) with style 1 at 0-based row 19, column 7 makes the used range reach row
// 20 and column 8, though the cell shows nothing.
TEST(XlsbReading, AFormattedBlankCountsTowardTheUsedRange) {
  const test::TestFolder scratch;
  const std::string path = scratch.path("blank.xlsb");
  test::writeZip(path,
                 test::xlsbPackage(xlsbRow(0) + xlsbRecord(6, xlsbCell(0) + xlsbWideString(u"a")) +
                                   xlsbRow(19) + xlsbRecord(1, xlsbCell(7, 1))));
  Application app;
  Sheet& sheet = app.open(path).sheet(1);
  EXPECT_EQ(sheet.lastRow(), 20);
  EXPECT_EQ(sheet.lastColumn(), 8);
  EXPECT_EQ(sheet.text(20, 8), "");
}

TEST(XlsbReading, DatesFollowTheWorkbooksDateSystem) {
  const test::TestFolder scratch;
  const std::string path = scratch.path("dates.xlsb");
  // Serial 0 in a yyyy-mm-dd format reads as 1904-01-01 only if the 1904 system is on.
  test::ZipParts parts =
      test::xlsbPackage(xlsbRow(0) + xlsbRecord(5, xlsbCell(0, 1) + xnum(0)), u"yyyy-mm-dd");
  std::string& workbook = parts["xl/workbook.bin"];
  // The package's record 153 with a first field of 0 is swapped for one whose first field is 1.
  // That single change turns the 1904 date system on.
  const std::string plain = xlsbRecord(153, xlsbU32(0) + xlsbU32(0) + xlsbWideString(u""));
  workbook.replace(workbook.find(plain), plain.size(),
                   xlsbRecord(153, xlsbU32(1) + xlsbU32(0) + xlsbWideString(u"")));
  test::writeZip(path, parts);
  Application app;
  EXPECT_EQ(app.open(path).sheet(1).text(1, 1), "1904-01-01");
}

// A part changed from the package's: what the failure then says after
// "Cannot open 'bad.xlsb': ".
struct DamageCase {
  const char* what;
  std::string part;
  // Empty content removes the part, so it also selects the missing-part case.
  std::string content;  // the part's bytes; empty removes the part
  std::string reason;
};

// Puts the cells in the same framing records the package's sheet part uses, with one row-0 record
// before them.
std::string sheetPart(const std::string& cells) {
  return xlsbRecord(129) + xlsbRecord(145) + xlsbRow(0) + cells + xlsbRecord(146) + xlsbRecord(130);
}

class XlsbDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(XlsbDamage, IsReportedNamingTheFileAndThePart) {
  const test::TestFolder scratch;
  const std::string path = scratch.path("bad.xlsb");
  test::ZipParts parts = test::xlsbPackage();
  if (GetParam().content.empty()) {
    parts.erase(GetParam().part);
  } else {
    parts[GetParam().part] = GetParam().content;
  }
  test::writeZip(path, parts);
  Application app;
  try {
    app.open(path);
    ADD_FAILURE() << "the file opened";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "Cannot open 'bad.xlsb': " + GetParam().reason);
  }
}

// In sheetPart the cell records start at offset 25. Record 129 alone takes 3 bytes
// (MalformedHeader fails at offset 3), and two such headers put the row record at offset 6.
const std::string kSheetPart = "xl/worksheets/sheet1.bin";
const std::string kTextA1 = xlsbRecord(6, xlsbCell(0) + xlsbWideString(u"text"));

INSTANTIATE_TEST_SUITE_P(
    Parts, XlsbDamage,
    testing::Values(
        DamageCase{"CutShort", kSheetPart, sheetPart(kTextA1).substr(0, 12),
                   "the file is damaged (the record at offset 6 of the part "
                   "'xl/worksheets/sheet1.bin' runs past the end of the part)"},
        DamageCase{"FieldsPastTheRecord", kSheetPart,
                   sheetPart(xlsbRecord(5, xlsbCell(0) + xlsbU32(0))),
                   "the file is damaged (the record at offset 25 of the part "
                   "'xl/worksheets/sheet1.bin' ends before its fields do)"},
        DamageCase{"TextLongerThanACell", kSheetPart,
                   sheetPart(xlsbRecord(6, xlsbCell(0) + xlsbU32(40000))),
                   "the file is damaged (the record at offset 25 of the part "
                   "'xl/worksheets/sheet1.bin' holds a text of 40000 characters, more than 32767)"},
        DamageCase{"MissingSharedString", kSheetPart,
                   sheetPart(xlsbRecord(7, xlsbCell(1) + xlsbU32(5))),
                   "the file is damaged (the record at offset 25 of the part "
                   "'xl/worksheets/sheet1.bin' names shared string 5 in cell B1 of sheet 'Data', "
                   "which does not exist)"},
        DamageCase{"RowPastTheSheet", kSheetPart,
                   xlsbRecord(129) + xlsbRecord(145) + xlsbRow(1048576) + kTextA1,
                   "the file is damaged (the record at offset 6 of the part "
                   "'xl/worksheets/sheet1.bin' names row 1048577 of sheet 'Data', past the "
                   "sheet's last row 1048576)"},
        DamageCase{"ColumnPastTheSheet", kSheetPart,
                   sheetPart(xlsbRecord(6, xlsbCell(16384) + xlsbWideString(u"x"))),
                   "the file is damaged (the record at offset 25 of the part "
                   "'xl/worksheets/sheet1.bin' names a cell of sheet 'Data' past the sheet's "
                   "last column XFD)"},
        DamageCase{"MalformedHeader", kSheetPart, xlsbRecord(129) + "\x81\x81\x01",
                   "the file is damaged (the record at offset 3 of the part "
                   "'xl/worksheets/sheet1.bin' has a malformed header)"},
        DamageCase{"UnknownErrorCode", kSheetPart, sheetPart(xlsbRecord(3, xlsbCell(0) + "\x63")),
                   "the file is damaged (the record at offset 25 of the part "
                   "'xl/worksheets/sheet1.bin' holds the unknown error code 99 in cell A1 of "
                   "sheet 'Data')"},
        DamageCase{"DamagedSharedStrings", "xl/sharedStrings.bin",
                   xlsbRecord(159) + xlsbRecord(19, std::string(1, '\0') + xlsbU32(9) + "ab"),
                   "the file is damaged (the record at offset 3 of the part "
                   "'xl/sharedStrings.bin' ends before its fields do)"},
        DamageCase{"DamagedStyles", "xl/styles.bin",
                   xlsbRecord(278) + xlsbRecord(44, std::string("\xa4\0", 2) + xlsbU32(3)),
                   "the file is damaged (the record at offset 3 of the part 'xl/styles.bin' "
                   "ends before its fields do)"},
        DamageCase{"MissingSheetPart", kSheetPart, "",
                   "the file is damaged (the part 'xl/worksheets/sheet1.bin' is missing)"},
        DamageCase{"NotAWorkbookPart", "xl/workbook.bin", xlsbRecord(129),
                   "the file is not a workbook (its part 'xl/workbook.bin' does not begin a "
                   "workbook)"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.what); });

// readXlsb is called directly so that XlsbLimits can be set: ten boolean cells in row 1 against a
// cap of nine, then a cap of 8 bytes per record.
TEST(XlsbReading, CapsStopAWorkbookThatHoldsTooMuch) {
  const test::TestFolder scratch;
  const std::string path = scratch.path("many.xlsb");
  std::string cells;
  for (uint32_t column = 0; column < 10; ++column) cells += xlsbRecord(4, xlsbCell(column) + "\1");
  test::writeZip(path, test::xlsbPackage(xlsbRow(0) + cells));
  const ZipArchive archive(path, "many.xlsb");
  XlsbLimits limits;
  limits.cells = 9;
  // A fresh sink for each call, since the first read stops partway with records already passed on.
  test::RecordingSink sink;
  try {
    readXlsb(archive, "xl/workbook.bin", sink, limits);
    ADD_FAILURE() << "ten cells were read under a cap of nine";
  } catch (const Failure& failure) {
    EXPECT_EQ(
        std::string(failure.what()),
        "Cannot open 'many.xlsb': the file is damaged or too large (it holds too many cells)");
  }
  limits.cells = 10;
  // Ten cells now fit, but a record of 12 bytes in xl/workbook.bin is longer than the 8 allowed,
  // so the failure names that part.
  limits.recordBytes = 8;
  test::RecordingSink small;
  try {
    readXlsb(archive, "xl/workbook.bin", small, limits);
    ADD_FAILURE() << "a record longer than the cap was read";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what())
                  .find("of the part 'xl/workbook.bin' is 12 bytes long, "
                        "more than any record"),
              std::string::npos)
        << failure.what();
  }
}

}  // namespace
}  // namespace gt::sheet
