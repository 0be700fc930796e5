// Legacy workbooks the reader refuses: password-protected, damaged
// containers and streams, and files past the reader's caps. Each refusal
// names the file and the reason, and the file is left as it was (the check
// is BadInputTest's).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../BadInput.h"
#include "BiffBuilder.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/formats/biff/BiffReader.h"
#include "support/CompoundFiles.h"
#include "support/TestFolder.h"

namespace gt::sheet {
namespace {

namespace b = test::biff;

// Stores the stream as the Workbook stream of a compound file.
void compound(const std::string& path, const std::string& stream) {
  test::writeCompoundFile(path, {{"Workbook", stream}});
}

// A BIFF8 workbook with one sheet, Sheet1, that holds the given records.
std::string oneSheet(const std::string& globals, const std::string& cells) {
  return b::workbook8(globals, {{u"Sheet1", cells}});
}

// Each case gives a name, a file name, a writer of the bad file, and a fragment that the refusal
// message must contain.
std::vector<BadCase> refusals() {
  return {
      BadCase{
          "password protected", "locked.xls",
          [](const std::string& p) { compound(p, oneSheet(b::filePass(), b::number(0, 0, 0, 1))); },
          "the file is encrypted (password protected)"},
      BadCase{"no workbook stream", "letter.xls",
              [](const std::string& p) {
                // A container that reads fine but whose only stream is not a workbook stream.
                test::writeCompoundFile(p, {{"WordDocument", std::string(5000, 'w')}});
              },
              "it is an Office file without a workbook stream"},
      BadCase{"broken container", "broken.xls",
              [](const std::string& p) {
                // An eight-byte header followed by 600 filler bytes, too little for the container
                // to be read.
                test::writeFile(p, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                                       std::string(600, '\xEE'));
              },
              "the file is damaged (its compound-file container cannot be read"},
      BadCase{"no BOF first", "headless.xls",
              [](const std::string& p) { compound(p, b::number(0, 0, 0, 1) + b::eof()); },
              "its workbook stream does not begin with a BOF record"},
      BadCase{"record past the end", "cut.xls",
              [](const std::string& p) {
                std::string stream = oneSheet("", b::number(0, 0, 0, 1));
                // Dropping the last eight bytes cuts into the sheet's final records, so a record
                // header claims more body than the stream has left.
                stream.resize(stream.size() - 8);
                compound(p, stream);
              },
              "runs past its end"},
      BadCase{"shared string out of range", "sst.xls",
              [](const std::string& p) {
                // The table holds one string, index 0, but the cell names index 5.
                compound(p, oneSheet(b::sst({{u"only", 0, ""}}), b::labelSst(0, 0, 0, 5)));
              },
              "cell A1 in sheet 'Sheet1' names shared string 5, which does not exist"},
      BadCase{"sheet not where the workbook says", "astray.xls",
              [](const std::string& p) {
                std::string stream = oneSheet("", b::number(0, 0, 0, 1));
                // The BOUNDSHEET's offset now points into the sheet's BOF.
                const std::size_t entry = stream.find(std::string("\x85\x00", 2));
                stream[entry + 4] = static_cast<char>(stream[entry + 4] + 4);
                compound(p, stream);
              },
              "sheet 'Sheet1' does not begin where the workbook says"},
      BadCase{"two sheets in one place", "twice.xls",
              [](const std::string& p) {
                std::string stream = b::workbook8("", {{u"A", b::number(0, 0, 0, 1)}, {u"B", ""}});
                const std::size_t first = stream.find(std::string("\x85\x00", 2));
                // The search for the second entry starts past the first entry's header.
                const std::size_t second = stream.find(std::string("\x85\x00", 2), first + 4);
                // Copies the first entry's four offset bytes over the second's, so both sheets
                // point at the same place.
                stream.replace(second + 4, 4, stream.substr(first + 4, 4));
                compound(p, stream);
              },
              "two sheets begin at the same place"},
      BadCase{"cell record cut short", "short.xls",
              [](const std::string& p) {
                // The body holds only row and column, four bytes, which is too short for a cell
                // record.
                compound(p, oneSheet("", b::record(0x0203, b::u16(0) + b::u16(0))));
              },
              "a cell record in sheet 'Sheet1' is cut short"},
      BadCase{"string cut short", "short-text.xls",
              [](const std::string& p) {
                // The record claims 50 characters, but only three bytes of text follow.
                compound(p, oneSheet("", b::record(0x0204, b::u16(0) + b::u16(0) + b::u16(0) +
                                                               b::u16(50) + b::u8(0) + "abc")));
              },
              "the file is damaged"}};
}

// Runs every case through the shared BadInput suite, naming each test with badCaseName.
INSTANTIATE_TEST_SUITE_P(Biff, BadInput, testing::ValuesIn(refusals()), badCaseName);

// Counts what reaches it; the reader's caps are what is under test.
class CountingSink : public WorkbookSink {
 public:
  // Returns neutral values and keeps nothing but the cell count, so only the reader's own limits
  // can stop the reading.
  void setDate1904(bool) override {}
  int defineFormat(std::string_view) override { return 0; }
  void beginSheet(std::string_view, bool) override {}
  void cell(const ReadCell&) override { ++cells; }
  void endSheet() override {}
  int cells = 0;
};

// Calls readBiffStream directly with the given limits. It returns the failure's message, or a
// count such as "read 200 cells" when nothing is thrown, so both outcomes compare as strings.
std::string capFailure(const std::string& stream, const BiffLimits& limits) {
  CountingSink sink;
  try {
    readBiffStream(stream, {"big.xls", BiffVersion::Biff8, "Sheet1"}, sink, limits);
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "read " + std::to_string(sink.cells) + " cells";
}

TEST(BiffCaps, EachCapStopsTheReadingWithAReason) {
  // One long shared string named by many cells: small on disk, large in
  // memory.
  std::string cells;
  // Builds 200 cells that all name string 0, which has 1000 one-byte characters. The table holds
  // 1000 bytes, but the cells hold 200 000 bytes of text.
  for (unsigned row = 0; row < 200; ++row) cells += b::labelSst(row, 0, 0, 0);
  const std::string stream = oneSheet(b::sst({{std::u16string(1000, u'z'), 0, ""}}), cells);
  // With the default limits, all 200 cells are read.
  EXPECT_EQ(capFailure(stream, {}), "read 200 cells");

  struct {
    BiffLimits limits;
    std::string reason;
  } cases[] = {
      {{.records = 100}, "it holds too many records"},
      {{.cells = 150}, "it holds more than 150 cells"},
      {{.sharedStringBytes = 999}, "its shared strings hold more than"},
      {{.cellTextBytes = 150 * 1000}, "its cells hold more than"},
  };
  // Each cap is set just below what the stream holds: 200 cell records exceed 100 records, 200
  // cells exceed 150, 1000 string bytes exceed 999, and 200 000 cell-text bytes exceed 150 000.
  for (const auto& c : cases) {
    const std::string failure = capFailure(stream, c.limits);
    // rfind from position 0 returns 0 only when the message begins with this prefix.
    EXPECT_EQ(failure.rfind("Cannot open 'big.xls': the file is damaged or too large (", 0), 0u)
        << failure;
    EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
  }
}

}  // namespace
}  // namespace gt::sheet
