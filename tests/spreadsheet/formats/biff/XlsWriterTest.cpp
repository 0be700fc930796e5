// Saving as .xls and .xlt: the BIFF8 stream inside the compound file, seen
// record by record, and LibreOffice opening our files and showing the cells
// we wrote.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <set>

#include "../WriterSamples.h"
#include "XlsStreamTestSupport.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/libreoffice/Converter.h"
#include "spreadsheet/model/CellValue.h"
#include "spreadsheet/model/EngineInternals.h"
#include "support/TestFolder.h"

namespace gt::sheet {
namespace {

using test::BiffRecord;
using test::TestFolder;

// BIFF8 record types that the tests look up in the split stream. Only those named here are
// checked; cellRecords recognises only the five cell types among them.
constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kExtSst = 0x00FF;
constexpr uint16_t kTemplate = 0x0060;
constexpr uint16_t kDimensions = 0x0200;
constexpr uint16_t kWindow2 = 0x023E;
constexpr uint16_t kLabelSst = 0x00FD;
constexpr uint16_t kNumber = 0x0203;
constexpr uint16_t kRk = 0x027E;
constexpr uint16_t kBoolErr = 0x0205;
constexpr uint16_t kBlank = 0x0201;
constexpr uint16_t kXf = 0x00E0;
constexpr uint16_t kFormat = 0x041E;

// A saved workbook's records in stream order, together with its BOUNDSHEET entries. The offsets in
// those entries let part() cut out each sheet's run of records, from its BOF to its EOF.
struct SavedXls {
  std::vector<BiffRecord> records;
  std::vector<test::BoundSheet> sheets;

  // Takes the sheet's 0-based position in BOUNDSHEET order. at() throws on an index past the last
  // sheet, and that throw fails the test.
  std::vector<BiffRecord> part(std::size_t sheet) const {
    return test::partAt(records, sheets.at(sheet).offset);
  }
  std::vector<BiffRecord> part(const std::string& name) const {
    for (const test::BoundSheet& sheet : sheets)
      if (sheet.name == name) return test::partAt(records, sheet.offset);
    // Records the failure but lets the test go on with an empty part, so every lookup made in that
    // part then fails on its own.
    ADD_FAILURE() << "no sheet " << name;
    return {};
  }
  // Collects every record of one type across the whole stream, in stream order, globals and sheets
  // alike.
  std::vector<BiffRecord> all(uint16_t type) const {
    std::vector<BiffRecord> found;
    for (const BiffRecord& record : records)
      if (record.type == type) found.push_back(record);
    return found;
  }
};

SavedXls saveAndSplit(Workbook& book, const std::string& path) {
  book.saveAs(path);
  const std::string stream = test::readWorkbookStream(path);
  // Only an EXPECT, so an empty stream still goes through splitRecords and yields no records. The
  // checks that follow then fail with their own messages.
  EXPECT_FALSE(stream.empty()) << "no Workbook stream in " << path;
  // The sheet list is built from the records after they are split, so it starts out empty here.
  SavedXls saved{test::splitRecords(stream), {}};
  saved.sheets = test::boundSheets(saved.records);
  return saved;
}

// The cell records of a sheet part by (row, column), both 1-based.
std::map<std::pair<int, int>, BiffRecord> cellRecords(const std::vector<BiffRecord>& part) {
  std::map<std::pair<int, int>, BiffRecord> cells;
  for (const BiffRecord& record : part) {
    const bool isCell = record.type == kLabelSst || record.type == kNumber || record.type == kRk ||
                        record.type == kBoolErr || record.type == kBlank;
    // BIFF stores a 0-based row at offset 0 and a 0-based column at offset 2. Adding 1 to each
    // matches the engine's 1-based Sheet calls. A later record for the same cell replaces an
    // earlier one.
    if (isCell) cells[{test::u16At(record.data, 0) + 1, test::u16At(record.data, 2) + 1}] = record;
  }
  return cells;
}

// Decodes an RK value. Bit 1 set means the upper 30 bits hold a signed integer, so the arithmetic
// shift by 2 drops the flags. Otherwise those bits become the top of a double whose low 32 bits
// are zero. Bit 0 then divides by 100. Example: 0x196 gives 101, and 0x197 gives 1.01.
double rkValue(uint32_t rk) {
  double value = (rk & 2) != 0 ? static_cast<double>(static_cast<int32_t>(rk) >> 2)
                               : std::bit_cast<double>(static_cast<uint64_t>(rk & ~3u) << 32);
  return (rk & 1) != 0 ? value / 100 : value;
}

TEST(XlsWriting, PutsEverySheetWhereItsOffsetSaysAndEveryRecordWithinTheLimit) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  test::fillResultSample(book);
  const SavedXls saved = saveAndSplit(book, scratch.path("out.xls"));

  // 8224 bytes is the most data one BIFF8 record may carry; anything longer has to go on in
  // CONTINUE records.
  for (const BiffRecord& record : saved.records)
    ASSERT_LE(record.data.size(), 8224u) << "record " << record.type << " at " << record.position;
  ASSERT_EQ(saved.records.front().type, kBof);
  // The BOF's second field is the part type; 0x0005 marks the workbook globals.
  EXPECT_EQ(test::u16At(saved.records.front().data, 2), 0x0005) << "the globals come first";
  ASSERT_EQ(saved.sheets.size(), static_cast<std::size_t>(book.sheetCount()));
  for (std::size_t i = 0; i < saved.sheets.size(); ++i) {
    EXPECT_EQ(saved.sheets[i].name, book.sheet(static_cast<int>(i + 1)).name());
    const std::vector<BiffRecord> part = saved.part(i);
    ASSERT_FALSE(part.empty());
    // Each BOUNDSHEET offset must land on a BOF whose type field says worksheet.
    EXPECT_EQ(test::u16At(part.front().data, 2), 0x0010) << "sheet " << i << " is a worksheet";
    for (const BiffRecord& record : part) {
      if (record.type == kWindow2) {
        // Bit 0x0200 of WINDOW2's option flags is the one the message calls selected; it must be
        // set on sheet 0 and clear on every other sheet.
        EXPECT_EQ((test::u16At(record.data, 0) & 0x0200) != 0, i == 0)
            << "only the first sheet is selected";
      }
    }
  }
  // The used range of "Results" reaches the last row and column a sheet holds.
  const std::vector<BiffRecord> results = saved.part("Results");
  // DIMENSIONS holds the first unused row as 32 bits at offset 4 and the first unused column at
  // offset 10. The values 65536 and 256 therefore mean that cells reach the sheet's last row and
  // last column.
  const auto dimensions = std::find_if(results.begin(), results.end(),
                                       [](const BiffRecord& r) { return r.type == kDimensions; });
  ASSERT_NE(dimensions, results.end());
  EXPECT_EQ(test::u32At(dimensions->data, 4), 65536u);
  EXPECT_EQ(test::u16At(dimensions->data, 10), 256u);
  // An empty sheet must get no cell records at all, not even BLANK ones.
  EXPECT_TRUE(cellRecords(saved.part("Empty")).empty());
}

TEST(XlsWriting, SharedStringsHoldEachTextOnceAcrossContinueRecords) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  test::fillResultSample(book);
  const SavedXls saved = saveAndSplit(book, scratch.path("strings.xls"));
  // Counts CONTINUE records over the whole stream, not only those that follow the SST.
  EXPECT_GE(saved.all(kContinue).size(), 5u) << "the sample's texts outgrow one record";

  const test::SharedStrings table = test::decodeSharedStrings(saved.records);
  // Equal sizes of the set and the list mean that no text appears twice in the table.
  EXPECT_EQ(std::set<std::string>(table.texts.begin(), table.texts.end()).size(),
            table.texts.size())
      << "each text once";
  // Every LABELSST in every sheet is counted, so the total can be checked against the reference
  // count the SST header states.
  uint32_t references = 0;
  for (std::size_t i = 0; i < saved.sheets.size(); ++i) {
    const Sheet& sheet = book.sheet(static_cast<int>(i + 1));
    for (const auto& [position, record] : cellRecords(saved.part(i))) {
      if (record.type != kLabelSst) continue;
      ++references;
      // The SST index follows the row, column and XF index fields, at offset 6.
      const uint32_t index = test::u32At(record.data, 6);
      ASSERT_LT(index, table.texts.size());
      EXPECT_EQ(table.texts[index], sheet.text(position.first, position.second))
          << sheet.name() << " R" << position.first << "C" << position.second;
    }
  }
  EXPECT_EQ(table.references, references);
  for (const std::string& text : test::trickyTexts()) {
    EXPECT_NE(std::find(table.texts.begin(), table.texts.end(), text), table.texts.end())
        << text.substr(0, 40);
  }

  // EXTSST points at the first string of every bucket.
  const std::vector<BiffRecord> extSst = saved.all(kExtSst);
  ASSERT_EQ(extSst.size(), 1u);
  const uint16_t perBucket = test::u16At(extSst[0].data, 0);
  EXPECT_GE(perBucket, 8);
  // Rounds up. For example, 100 texts at 8 per bucket give 13 buckets.
  const std::size_t buckets = (table.texts.size() + perBucket - 1) / perBucket;
  EXPECT_LE(buckets, 128u);
  // Each bucket takes 8 bytes after the 2-byte count: a 32-bit stream position, a 16-bit offset,
  // and 2 more bytes. With 13 buckets the record holds 106 bytes.
  ASSERT_EQ(extSst[0].data.size(), 2 + 8 * buckets);
  for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
    const std::size_t first = bucket * perBucket;
    EXPECT_EQ(test::u32At(extSst[0].data, 2 + 8 * bucket), table.starts[first]);
    // The second field is the distance from the header of the record holding the bucket's first
    // string to that string, so a string that starts in a CONTINUE record is measured from that
    // CONTINUE.
    EXPECT_EQ(test::u16At(extSst[0].data, 6 + 8 * bucket),
              table.starts[first] - table.recordStarts[first]);
  }
}

TEST(XlsWriting, NumbersKeepEveryBitAndBooleansStayBooleans) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  test::addValuesSheet(book);
  const SavedXls saved = saveAndSplit(book, scratch.path("values.xls"));
  const auto cells = cellRecords(saved.part("Values"));
  // Reads the engine's stored values directly, so the expected numbers are the exact doubles and
  // not their displayed texts.
  const CellStore& values = EngineInternals::cells(book.sheet(1));
  for (const CellStore::Row& row : values.rows()) {
    // Only the first stored cell of each row is compared, against the record at column 1 of that
    // row.
    const CellRecord& want = row.cells.front();
    const BiffRecord& record = cells.at({row.number, 1});
    if (want.kind == CellKind::Boolean) {
      ASSERT_EQ(record.type, kBoolErr);
      // In BOOLERR, byte 6 is the value and byte 7 tells an error from a boolean.
      EXPECT_EQ(static_cast<int>(record.data[6]), want.number != 0 ? 1 : 0);
      EXPECT_EQ(record.data[7], 0) << "a boolean, not an error";
      continue;
    }
    ASSERT_TRUE(record.type == kNumber || record.type == kRk) << "row " << row.number;
    const double got =
        record.type == kNumber ? test::f64At(record.data, 6) : rkValue(test::u32At(record.data, 6));
    // Bit patterns are compared rather than doubles, so a value such as -0 must keep its sign; a
    // plain == would treat it as 0.
    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want.number))
        << "row " << row.number << ": " << want.number;
  }
}

TEST(XlsWriting, CellsInTheTextFormatNameTheBuiltInTextFormat) {
  TestFolder scratch;
  Application app;
  Workbook& book = test::addSample(app);
  const SavedXls saved = saveAndSplit(book, scratch.path("formats.xls"));
  const std::vector<BiffRecord> xfs = saved.all(kXf);
  // Follows the cell's XF index (offset 4) to that XF record, then reads the number format index
  // at offset 2 of the XF.
  auto numberFormatOf = [&](const BiffRecord& cell) {
    return test::u16At(xfs.at(test::u16At(cell.data, 4)).data, 2);
  };
  const auto results = cellRecords(saved.part("Results"));
  // Format 49 is the built-in text format named in the test.
  EXPECT_EQ(numberFormatOf(results.at({3, 1})), 49);
  EXPECT_EQ(numberFormatOf(results.at({3, 2})), 49);
  EXPECT_EQ(results.at({3, 3}).type, kBlank) << "the empty result keeps its format";
  EXPECT_EQ(numberFormatOf(results.at({3, 3})), 49);
  EXPECT_EQ(numberFormatOf(results.at({2, 1})), 0) << "General";
  EXPECT_EQ(test::u16At(results.at({2, 1}).data, 4), 15) << "the default cell format";

  // Formats numbered 164 and above are user-defined in BIFF8, so this cell's format needs its own
  // FORMAT record.
  const BiffRecord value = cellRecords(saved.part("Values")).at({1, 1});
  const uint16_t custom = numberFormatOf(value);
  EXPECT_GE(custom, 164);
  bool defined = false;
  for (const BiffRecord& format : saved.all(kFormat)) {
    if (test::u16At(format.data, 0) != custom) continue;
    defined = true;
    std::string code;
    // Skips the index, the length and the flag byte, then takes the low byte of each 16-bit
    // character; this is enough for an ASCII code stored uncompressed.
    for (std::size_t at = 5; at + 1 < format.data.size(); at += 2) code += format.data[at];
    EXPECT_EQ(code, "0.0000000000000000E+00");
  }
  EXPECT_TRUE(defined) << "format " << custom << " has a FORMAT record";
}

TEST(XlsWriting, OnlyTemplatesCarryTheTemplateRecord) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  book.sheet(1).setValue(1, 1, "x");
  for (const auto& [name, isTemplate] :
       {std::pair<std::string, bool>{"book.xls", false}, {"book.xlt", true}, {"BOOK.XLT", true}}) {
    const SavedXls saved = saveAndSplit(book, scratch.path(name));
    ASSERT_GE(saved.records.size(), 2u);
    // The TEMPLATE record must come right after the globals' BOF.
    EXPECT_EQ(saved.records[1].type == kTemplate, isTemplate) << name;
    EXPECT_EQ(saved.all(kTemplate).size(), isTemplate ? 1u : 0u) << name;
  }
}

struct BeyondLimit {
  int32_t row;
  int32_t column;
  std::string reason;
};

TEST(XlsWriting, RefusesSheetsBeyondTheFormatsLimitsAndKeepsTheOldFile) {
  const BeyondLimit cases[] = {
      {65537, 1, "sheet 'Big' has cells down to row 65,537"},
      {1, 257, "sheet 'Big' has cells out to column IW (column 257)"},
  };
  for (const BeyondLimit& c : cases) {
    TestFolder scratch;
    Application app;
    Workbook& book = app.add();
    book.sheet(1).setValue(1, 1, "fits");
    // The oversized sheet is put first, so the refusal has to come from a sheet other than the one
    // that fits.
    Sheet& big = book.addSheetBefore(1);
    big.setName("Big");
    big.setValue(c.row, c.column, "too far");
    const std::string old = scratch.path("out.xls");
    // A file already at the target path must survive a refused save byte for byte.
    test::writeFile(old, "the earlier file");
    try {
      book.saveAs(old);
      ADD_FAILURE() << "saved a cell at row " << c.row << ", column " << c.column;
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "Cannot save 'out.xls': " + c.reason +
                    "; an .xls file holds at most 65,536 rows and 256 columns");
    }
    EXPECT_EQ(test::readFile(old), "the earlier file");
    // No temporary or partial file may be left beside the old one.
    EXPECT_EQ(test::entriesOf(scratch.path()), std::vector<std::string>{"out.xls"});
  }
}

// The engine refuses such a text when it is written into a cell; a file
// read from elsewhere may still bring one.
TEST(XlsWriting, RefusesATextLongerThanAnXlsCellHolds) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  // Goes around Sheet::setValue, which refuses such a text. This puts an over-long string straight
  // into the cell store, as a reader could.
  CellStore& cells = EngineInternals::cells(book.sheet(1));
  CellRecord& cell = cells.findOrAdd(2, 3);
  cell.kind = CellKind::Text;
  // 32768 characters is one more than the 32767 that an .xls cell holds.
  cell.text = cells.strings().add(std::string(32768, 'x'));
  try {
    book.saveAs(scratch.path("long.xls"));
    ADD_FAILURE() << "a text of 32,768 characters was saved";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "Cannot save 'long.xls': cell C2 of sheet 'Sheet1' holds more than the 32,767 "
              "characters an .xls cell holds");
  }
  // A refused first save must leave the folder empty.
  EXPECT_TRUE(test::entriesOf(scratch.path()).empty());
}

TEST(XlsWriting, OurReaderReadsEveryCellBack) {
  TestFolder scratch;
  Application app;
  Workbook& book = test::addSample(app);
  // Each save is read back with the same Application, once as .xls and once as .xlt.
  for (const std::string name : {"ours.xls", "ours.xlt"}) {
    book.saveAs(scratch.path(name));
    SCOPED_TRACE(name);
    test::expectSampleReadBack(book, app.open(scratch.path(name)));
  }
}

TEST(LibreOfficeXlsWriter, OpensOurFilesAndShowsTheCellsWeWrote) {
  // Skips rather than fails when no LibreOffice program is found.
  if (findLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  test::expectLibreOfficeShowsOurSample({"xls", "xlt"}, test::kAllDigits);
}

}  // namespace
}  // namespace gt::sheet
