// The BIFF reader on hand-made record streams: each case writes the records
// one producer or another writes (or leaves out) and opens the file through
// the engine, then checks the texts its cells display.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BiffBuilder.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "support/CompoundFiles.h"
#include "support/TestFolder.h"

namespace gt::sheet {
namespace {

namespace b = test::biff;
using test::TestFolder;

// One expected cell. Row and column are 1-based, as Sheet::text takes them, while the builder's
// cell records are 0-based, so a record written at row 0, column 2 is checked as {1, 3, ...}.
struct Shown {
  int row;
  int column;
  std::string text;
};

// Each listed cell is checked with EXPECT_EQ, so one wrong text does not stop the rest, and each
// failure names the sheet and the place. Cells not in the list are not checked at all.
void expectShown(const Sheet& sheet, const std::vector<Shown>& cells) {
  for (const Shown& cell : cells) {
    EXPECT_EQ(sheet.text(cell.row, cell.column), cell.text)
        << "sheet '" << sheet.name() << "' row " << cell.row << " column " << cell.column;
  }
}

// Writes each test's bytes into a scratch folder and opens them through one Application. The
// workbooks a test opens therefore all belong to app_.
class BiffReader : public testing::Test {
 protected:
  // Wraps the stream in a compound file under the given stream name, Workbook unless the test
  // picks another spelling. The returned reference is owned by app_.
  Workbook& openStream(const std::string& fileName, const std::string& stream,
                       const std::string& streamName = "Workbook") {
    test::writeCompoundFile(scratch_.path(fileName), {{streamName, stream}});
    return app_.open(scratch_.path(fileName));
  }
  // Writes the bytes with no compound-file container around them, which is how the BIFF2-4
  // worksheet files are stored.
  Workbook& openPlain(const std::string& fileName, const std::string& bytes) {
    test::writeFile(scratch_.path(fileName), bytes);
    return app_.open(scratch_.path(fileName));
  }

  // Declared before app_, so it is destroyed after it: the folder outlives the application and
  // every workbook it holds.
  TestFolder scratch_;
  Application app_;
};

// Five XFs: General, #,##0.00, 0.00%, a custom date code and built-in 14.
std::string styles8() {
  // XF indexes 0 to 4 follow the order of the xf8 calls. A cell with xf 3 goes through format 164,
  // which the FORMAT record ahead of them defines as yyyy-mm-dd, and xf 4 goes through built-in
  // format 14.
  return b::format8(164, u"yyyy-mm-dd") + b::xf8(0) + b::xf8(4) + b::xf8(10) + b::xf8(164) +
         b::xf8(14);
}

// RK integer form: the value sits in the top 30 bits, bit 1 marks an integer and bit 0 means
// divide by 100. For example, rkInteger(123456, true) is (123456 << 2) | 3 and reads back as
// 1234.56. Values must fit in 30 signed bits.
uint32_t rkInteger(int32_t value, bool hundredths = false) {
  return (static_cast<uint32_t>(value) << 2) | 0x02 | (hundredths ? 0x01 : 0);
}

// RK float form keeps only the double's high 32 bits, with bit 0 set for hundredths and bit 1 left
// as the double has it. Only doubles whose low word is zero and whose two lowest high-word bits
// are clear come back exact, as 0.5, 1.5 and -2.25 do.
uint32_t rkDouble(double value, bool hundredths = false) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, 8);
  return static_cast<uint32_t>(bits >> 32) | (hundredths ? 0x01 : 0);
}

// Shared strings are written in records of at most 40 body bytes, so the table is cut in many
// places. The cuts fall inside the long mixed string and around the rich-text runs and phonetic
// bytes that the reader has to step over.
TEST_F(BiffReader, SharedStringsSplitAcrossContinueRecords) {
  std::u16string mixed;
  // Sixty one-byte characters come first, so the string starts in a narrow run; the Greek,
  // Japanese and emoji text after them needs two-byte runs in the continued records.
  for (int i = 0; i < 30; ++i) mixed += u"ab";
  mixed += u"Ωμέγα 日本語 ";
  for (int i = 0; i < 20; ++i) mixed += u"x\U0001F600";  // surrogate pairs to be split
  mixed += u" end";
  const std::vector<b::SstItem> items = {
      {u"plain", 0, ""},
      {mixed, 0, ""},
      {u"rich text", 3, ""},
      {u"かな", 0, std::string(22, '\x07')},
      {u"café after both", 2, std::string(9, '\x01')},
  };
  std::string cells;
  // Cell i names shared string i, so item i is expected at row i+1, column 1.
  for (unsigned i = 0; i < items.size(); ++i) cells += b::labelSst(i, 0, 0, i);
  // 40-byte records: every item but the first goes on in CONTINUE records.
  Workbook& book =
      openStream("strings.xls", b::workbook8(b::sst(items, 40), {{u"Strings", cells}}));

  // The same text built in UTF-8, the form Sheet::text returns.
  std::string mixedUtf8;
  for (int i = 0; i < 30; ++i) mixedUtf8 += "ab";
  mixedUtf8 += "Ωμέγα 日本語 ";
  for (int i = 0; i < 20; ++i) mixedUtf8 += "x😀";
  mixedUtf8 += " end";
  // Sheets are counted from 1.
  expectShown(book.sheet(1), {{1, 1, "plain"},
                              {2, 1, mixedUtf8},
                              {3, 1, "rich text"},
                              {4, 1, "かな"},
                              {5, 1, "café after both"}});
}

// Each numeric record form is shown through the XFs of styles8. For example, 0.5 with xf 2 shows
// 50.00%, 1.5 in hundredths shows 0.015, and the MULRK serial 45356 shows through both the custom
// date code and built-in 14.
TEST_F(BiffReader, NumbersInEveryFormShowThroughTheirStyles) {
  const std::string cells =
      b::rk(0, 0, 0, rkInteger(12345)) + b::rk(0, 1, 1, rkInteger(123456, true)) +
      b::rk(0, 2, 2, rkDouble(0.5)) + b::rk(0, 3, 0, rkDouble(1.5, true)) +
      b::rk(0, 4, 0, rkInteger(-7)) +
      b::mulRk(1, 0, {{3, rkInteger(45356)}, {4, rkInteger(45356)}, {1, rkDouble(-2.25)}}) +
      b::number(2, 0, 0, 3.25) + b::number(2, 1, 1, 1e6) + b::number(2, 2, 0, 1e-10);
  Workbook& book = openStream("numbers.xls", b::workbook8(styles8(), {{u"Numbers", cells}}));
  expectShown(book.sheet(1), {{1, 1, "12345"},
                              {1, 2, "1,234.56"},
                              {1, 3, "50.00%"},
                              {1, 4, "0.015"},
                              {1, 5, "-7"},
                              {2, 1, "2024-03-05"},
                              {2, 2, "3/5/2024"},
                              {2, 3, "-2.25"},
                              {3, 1, "3.25"},
                              {3, 2, "1,000,000.00"},
                              {3, 3, "1E-10"}});
}

// Error codes 0x07, 0x2A and 0x1D are expected as #DIV/0!, #N/A and #NAME?. The styled blanks show
// nothing but still count.
TEST_F(BiffReader, BooleansErrorsAndStyledBlanks) {
  const std::string cells = b::boolErr(0, 0, 0, 1, false) + b::boolErr(0, 1, 0, 0, false) +
                            b::boolErr(0, 2, 0, 0x07, true) + b::boolErr(0, 3, 0, 0x2A, true) +
                            b::boolErr(0, 4, 0, 0x1D, true) + b::blank(4, 2, 1) +
                            b::mulBlank(6, 1, {1, 2, 3});
  Workbook& book = openStream("flags.xls", b::workbook8(styles8(), {{u"Flags", cells}}));
  Sheet& sheet = book.sheet(1);
  expectShown(sheet, {{1, 1, "TRUE"},
                      {1, 2, "FALSE"},
                      {1, 3, "#DIV/0!"},
                      {1, 4, "#N/A"},
                      {1, 5, "#NAME?"},
                      {5, 3, ""},
                      {7, 2, ""}});
  // Styled blanks count toward the used range as they do in OOXML.
  EXPECT_EQ(sheet.lastRow(), 7);
  // The MULBLANK at 0-based row 6 makes the last row 7. The BOOLERR at 0-based column 4 makes the
  // last column 5, which is past the blanks' columns 2 to 4.
  EXPECT_EQ(sheet.lastColumn(), 5);
}

// Only the saved result is shown. Kind 0 takes its text from the STRING record after it, even with
// a SHRFMLA in between; kind 1 with value 1 is TRUE, kind 2 with 0x07 is an error, and kind 3 is
// empty text. The number 42 goes through xf 1 and shows 42.00.
TEST_F(BiffReader, FormulasShowTheResultTheWorkbookSaved) {
  const std::string cells = b::formulaNumber(0, 0, 1, 42) + b::formulaSpecial(1, 0, 0, 0) +
                            b::sharedFormula() + b::string8(u"saved text") +
                            b::formulaSpecial(2, 0, 0, 1, 1) + b::formulaSpecial(3, 0, 0, 2, 0x07) +
                            b::formulaSpecial(4, 0, 0, 3) +
                            // A text result whose STRING record is missing: the next cell follows.
                            b::formulaSpecial(5, 0, 0, 0) + b::number(5, 1, 0, 8) +
                            b::formulaSpecial(6, 0, 0, 0) + b::string8(u"Grüße 👋");
  Workbook& book = openStream("formulas.xls", b::workbook8(styles8(), {{u"Formulas", cells}}));
  // The kind-0 formula at 0-based row 5 has no STRING after it. It shows empty, and the NUMBER
  // right after it is still read as its own cell: 8 at row 6, column 2.
  expectShown(book.sheet(1), {{1, 1, "42.00"},
                              {2, 1, "saved text"},
                              {3, 1, "TRUE"},
                              {4, 1, "#DIV/0!"},
                              {5, 1, ""},
                              {6, 1, ""},
                              {6, 2, "8"},
                              {7, 1, "Grüße 👋"}});
}

// The same serials, 1 and 45356, are read under both date systems. The two files differ only by
// the DATEMODE(true) ahead of the styles; a file with no DATEMODE is expected to use the 1900
// system.
TEST_F(BiffReader, DatesFollowTheWorkbooksDateSystem) {
  const std::string cells = b::number(0, 0, 3, 1) + b::number(0, 1, 3, 45356);
  Workbook& from1900 = openStream("1900.xls", b::workbook8(styles8(), {{u"Dates", cells}}));
  Workbook& from1904 =
      openStream("1904.xls", b::workbook8(b::dateMode(true) + styles8(), {{u"Dates", cells}}));
  EXPECT_FALSE(from1900.date1904());
  EXPECT_TRUE(from1904.date1904());
  expectShown(from1900.sheet(1), {{1, 1, "1900-01-01"}, {1, 2, "2024-03-05"}});
  expectShown(from1904.sheet(1), {{1, 1, "1904-01-02"}, {1, 2, "2028-03-06"}});
}

// The BIFF5 cell texts and the sheet name are bytes read through the CODEPAGE record. xf 1 points
// at format 164, which FORMAT5 defines as 0.0.
TEST_F(BiffReader, Biff5TextsInTheWorkbooksCodePage) {
  // Windows-1251: "Лист" and "Привет"; Windows-1252 would read them as Latin.
  const std::string globals = b::codePage(1251) + b::format5(164, "0.0") + b::xf8(0) + b::xf8(164);
  const std::string cells = b::label5(0, 0, 0, "\xCF\xF0\xE8\xE2\xE5\xF2") +
                            b::number(0, 1, 1, 2.5) + b::label5(1, 0, 0, "plain");
  // The same stream is opened under two spellings of its name, each written to a file of its own.
  for (const std::string streamName : {"Book", "BOOK"}) {
    // The sheet name's characters stand for code-page bytes, which workbook5 writes back as their
    // low bytes.
    Workbook& book = openStream("old-" + streamName + ".xls",
                                b::workbook5(globals, {{u"\xCB\xE8\xF1\xF2", cells}}), streamName);
    ASSERT_EQ(book.sheetCount(), 1);
    EXPECT_EQ(book.sheet(1).name(), "Лист");
    expectShown(book.sheet(1), {{1, 1, "Привет"}, {1, 2, "2.5"}, {2, 1, "plain"}});
  }
}

// A file saved for Excel 5.0/95 and Excel 97 holds a Book and a Workbook
// stream. Some writers put the cells into "BOOK" and leave Workbook a stub
// of the same BIFF version with empty sheets: Workbook is read only when it
// is the newer one.
TEST_F(BiffReader, OfBookAndWorkbookStreamsTheNewerIsReadAndBookOnATie) {
  // Book holds the cells in BIFF5. Workbook is first an empty BIFF5 stub, a tie that Book must win
  // with no warning, and then a BIFF8 stream, which is newer and wins.
  const std::string cells = b::label5(0, 0, 0, "in Book") + b::number(1, 1, 0, 56);
  const std::string book5 = b::workbook5("", {{u"Data", cells}});
  const std::string stub5 = b::workbook5("", {{u"Data", ""}});
  const std::string full8 = b::workbook8("", {{u"Data", b::label8(0, 0, 0, u"in Workbook")}});
  const std::string path = scratch_.path("both.xls");

  test::writeCompoundFile(path, {{"BOOK", book5}, {"Workbook", stub5}});
  Workbook& tie = app_.open(path);
  ASSERT_EQ(tie.sheetCount(), 1);
  expectShown(tie.sheet(1), {{1, 1, "in Book"}, {2, 2, "56"}});
  EXPECT_TRUE(tie.warnings().empty());

  // Rewrites the same path, this time with the stream spelled Book and a BIFF8 Workbook next to
  // it.
  test::writeCompoundFile(path, {{"Book", book5}, {"Workbook", full8}});
  expectShown(app_.open(path).sheet(1), {{1, 1, "in Workbook"}});
}

TEST_F(BiffReader, OptionalRecordsMayBeMissing) {
  // No CODEPAGE, WINDOW1, FONT, XF, FORMAT, DIMENSION or SST: cells name XF
  // indexes that do not exist and show as General.
  const std::string cells = b::number(0, 0, 15, 1234.5) + b::label8(0, 1, 21, u"bare");
  // The stream name is tried in three capitalizations.
  for (const std::string streamName : {"Workbook", "WORKBOOK", "workbook"}) {
    Workbook& book =
        openStream("bare-" + streamName + ".xls", b::workbook8("", {{u"Bare", cells}}), streamName);
    expectShown(book.sheet(1), {{1, 1, "1234.5"}, {1, 2, "bare"}});
  }
}

// SheetPart fields are given in order: name, records, kind, visibility, substream. Hidden is a
// worksheet with visibility 1; Chart and Macro1 set both kind and substream.
TEST_F(BiffReader, OnlyWorksheetsHoldCells) {
  // A chart substream nested inside Data, with a further BOF/EOF pair inside it. Its NUMBER must
  // not become a cell, and its EOFs must not end Data, because the NUMBER for row 2 comes after
  // them.
  const std::string embeddedChart =
      b::bof8(b::kChart) + b::number(0, 0, 0, 99) + b::bof8(b::kChart) + b::eof() + b::eof();
  // Dialog1 keeps the worksheet defaults for kind and substream, so this record alone is what the
  // test expects to make it no worksheet.
  const std::string dialogFlags = b::record(0x0081, b::u16(0x0010));
  Workbook& book = openStream(
      "kinds.xls",
      b::workbook8("", {{u"Data", b::number(0, 0, 0, 1) + embeddedChart + b::number(1, 0, 0, 2)},
                        {u"Hidden", b::number(0, 0, 0, 3), 0, 1},
                        // Chart records whose type numbers a cell record uses too.
                        {u"Chart", b::record(0x0203, b::u16(4)), 2, 0, b::kChart},
                        {u"Macro1", b::number(0, 0, 0, 5), 1, 0, b::kMacroSheet},
                        {u"Dialog1", dialogFlags + b::number(0, 0, 0, 6)}}));
  ASSERT_EQ(book.sheetCount(), 5);
  const std::vector<std::pair<std::string, bool>> expected = {
      {"Data", true}, {"Hidden", true}, {"Chart", false}, {"Macro1", false}, {"Dialog1", false}};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(book.sheet(i).name(), expected[i - 1].first);
    EXPECT_EQ(book.sheet(i).isWorksheet(), expected[i - 1].second) << book.sheet(i).name();
  }
  // Values in a sheet that is no worksheet are said to be left out.
  ASSERT_EQ(book.warnings().size(), 1U);
  EXPECT_NE(book.warnings()[0].find("sheet 'Dialog1' is not a worksheet, so the 1 values"),
            std::string::npos)
      << book.warnings()[0];
  Sheet& data = book.sheet(1);
  expectShown(data, {{1, 1, "1"}, {2, 1, "2"}});
  EXPECT_EQ(data.lastRow(), 2) << "the embedded chart's records are not cells";
  expectShown(book.sheet(2), {{1, 1, "3"}});
}

// BIFF2-4 worksheet files: a bare record stream, the workbook's records
// among the cells, the sheet named after the file.
struct OldWorksheet {
  // The title serves as both the file name's stem and the expected sheet name; bytes holds the
  // whole file.
  std::string title;
  std::string bytes;
};

// A BIFF2 cell: row and column as 16-bit values, then three attribute bytes with the format index
// in the middle one, then the value bytes.
std::string biff2Cell(uint16_t type, unsigned row, unsigned column, unsigned format,
                      const std::string& value) {
  return b::record(type,
                   b::u16(row) + b::u16(column) + b::u8(0) + b::u8(format) + b::u8(0) + value);
}

// The FORMAT records are referenced by their order in the stream. BIFF4's form (0x041E) has two
// extra bytes ahead of the string, which BIFF2 and BIFF3 (0x001E) do not have.
std::string oldFormats(int version) {
  // Formats by their order: 0 General, 1 0.00, 2 a custom date code.
  std::string records;
  for (const std::string code : {"General", "0.00", "yyyy-mm-dd"}) {
    records += version == 4 ? b::record(0x041E, b::u16(0) + b::byteString(code, 1))
                            : b::record(0x001E, b::byteString(code, 1));
  }
  return records;
}

// A style record whose second byte is the format index, padded with zeros to a body of 12 bytes in
// BIFF3 or 16 in BIFF4. The three calls in each file make styles 0, 1 and 2 point at formats 0, 1
// and 2.
std::string oldStyle(int version, unsigned format) {
  return b::record(version == 3 ? 0x0243 : 0x0443,
                   b::u8(0) + b::u8(format) + std::string(version == 3 ? 10 : 14, '\0'));
}

// The same five cells are written in BIFF2, BIFF3 and BIFF4. For example, integer 7 through format
// 1 (0.00) shows 7.00, and the formula shows the text of the string record that follows it.
TEST_F(BiffReader, OlderWorksheetFilesOfOneSheet) {
  // BIFF2 has no style records, so its cells name formats directly; the CODEPAGE record decides
  // how the label's last byte reads.
  const std::string biff2 = b::bofOld(2, b::kWorksheet) + oldFormats(2) + b::codePage(1252) +
                            biff2Cell(0x0002, 0, 0, 1, b::u16(7)) +
                            biff2Cell(0x0003, 0, 1, 2, b::f64(45356)) +
                            biff2Cell(0x0004, 0, 2, 0, b::byteString("caf\xE9", 1)) +
                            biff2Cell(0x0005, 0, 3, 0, b::u8(1) + b::u8(0)) +
                            biff2Cell(0x0006, 0, 4, 0,
                                      b::u8(0) + b::u8(0) + b::u8(0) + b::u8(0) + b::u16(0) +
                                          b::u16(0xFFFF) + b::u8(0) + b::u8(0)) +
                            b::record(0x0007, b::byteString("by formula", 1)) + b::eof();
  std::string biff3 = b::bofOld(3, b::kWorksheet) + oldFormats(3) + oldStyle(3, 0) +
                      oldStyle(3, 1) + oldStyle(3, 2) + b::number(0, 0, 1, 7) +
                      b::number(0, 1, 2, 45356) + b::label5(0, 2, 0, "caf\xE9") +
                      b::boolErr(0, 3, 0, 1, false) +
                      b::record(0x0206, b::u16(0) + b::u16(4) + b::u16(0) + b::u8(0) +
                                            std::string(5, '\0') + b::u16(0xFFFF) + b::u16(0)) +
                      b::record(0x0207, b::byteString("by formula", 2)) + b::eof();
  std::string biff4 = b::bofOld(4, b::kWorksheet) + b::dateMode(false) + oldFormats(4) +
                      oldStyle(4, 0) + oldStyle(4, 1) + oldStyle(4, 2) +
                      b::rk(0, 0, 1, rkInteger(7)) + b::rk(0, 1, 2, rkInteger(45356)) +
                      b::label5(0, 2, 0, "caf\xE9") + b::boolErr(0, 3, 0, 1, false) +
                      b::record(0x0406, b::u16(0) + b::u16(4) + b::u16(0) + b::u8(0) +
                                            std::string(5, '\0') + b::u16(0xFFFF) + b::u16(0)) +
                      b::record(0x0207, b::byteString("by formula", 2)) + b::eof();
  // Each file is written bare, and its title is expected as the sheet's name.
  for (const OldWorksheet& file : {OldWorksheet{"Biff2 sheet", biff2}, OldWorksheet{"Biff3", biff3},
                                   OldWorksheet{"Biff4", biff4}}) {
    SCOPED_TRACE(file.title);
    Workbook& book = openPlain(file.title + ".xls", file.bytes);
    ASSERT_EQ(book.sheetCount(), 1);
    EXPECT_EQ(book.sheet(1).name(), file.title);
    expectShown(book.sheet(1), {{1, 1, "7.00"},
                                {1, 2, "2024-03-05"},
                                {1, 3, "café"},
                                {1, 4, "TRUE"},
                                {1, 5, "by formula"}});
  }
}

}  // namespace
}  // namespace gt::sheet
