// A workbook read on a second thread reaches the sink exactly as if it were
// read on the caller's: every call in order, every text intact, format ids
// as the reader was given them; a failure on either side comes through and
// stops the other, and a large workbook streams the rows it opens with.

#include "spreadsheet/formats/ReadAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "support/TestFolder.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

// Writes every call down as a line of text, with the thread it came on.
class CallLog : public WorkbookSink {
 public:
  void setDate1904(bool date1904) override { note("date1904 " + std::to_string(date1904)); }
  void setTextForm(const TextForm& form) override {
    note("form " + std::string(1, form.separator) + form.lineEnding);
  }
  int defineFormat(std::string_view code) override {
    const auto found = std::find(codes_.begin(), codes_.end(), std::string(code));
    const int id = static_cast<int>(found - codes_.begin()) + 1;
    if (found == codes_.end()) codes_.emplace_back(code);
    note("format " + std::string(code) + " = " + std::to_string(id));
    return id;
  }
  void beginSheet(std::string_view name, bool isWorksheet) override {
    note("sheet " + std::string(name) + " " + std::to_string(isWorksheet));
  }
  void cell(const ReadCell& cell) override {
    note("cell " + std::to_string(cell.row) + "," + std::to_string(cell.column) + " kind " +
         std::to_string(static_cast<int>(cell.kind)) + " number " + std::to_string(cell.number) +
         " format " + std::to_string(cell.formatId) + " text [" + std::string(cell.text) +
         "] shown " + std::to_string(cell.hasDisplayText) + " [" + std::string(cell.displayText) +
         "]");
  }
  void endSheet() override { note("end"); }
  void warn(std::string_view what) override { note("warning " + std::string(what)); }

  std::vector<std::string> lines;
  std::vector<std::thread::id> threads;

 private:
  void note(std::string line) {
    lines.push_back(std::move(line));
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> codes_;
};

// A reader that hands over a little of everything: enough cells, and texts
// long enough, to fill many batches; cells use the ids defineFormat gave.
void readEverything(WorkbookSink& sink) {
  sink.setDate1904(true);
  sink.setTextForm(TextForm{true, ';', "\n"});
  const int money = sink.defineFormat("#,##0.00");
  const int percent = sink.defineFormat("0%");
  sink.beginSheet("Chart", false);
  sink.endSheet();
  sink.beginSheet("Data", true);
  std::mt19937 random(11);
  for (int row = 1; row <= 3000; ++row) {
    for (int column = 1; column <= 4; ++column) {
      ReadCell cell;
      cell.row = row;
      cell.column = column;
      std::string text;
      switch (column) {
        case 1:
          cell.kind = CellKind::Number;
          cell.number = random() / 7.0;
          cell.formatId = row % 2 == 0 ? money : percent;
          break;
        case 2:
          text = "text " + std::to_string(random());
          cell.kind = CellKind::Text;
          cell.text = text;
          break;
        case 3:
          cell.kind = CellKind::Number;
          cell.number = row;
          cell.hasDisplayText = true;
          text = "shown " + std::to_string(row);
          cell.displayText = text;
          break;
        default:
          // Now and then a text far longer than a batch holds.
          text = std::string(row % 1000 == 0 ? 300 * 1024 : 3, static_cast<char>('a' + row % 26));
          cell.kind = CellKind::Text;
          cell.text = text;
          break;
      }
      sink.cell(cell);
    }
    if (row == 1500) sink.warn("something was left out");
    if (row == 2000) sink.defineFormat("0.000");
  }
  sink.endSheet();
}

TEST(ReadAhead, EveryCallReachesTheSinkInOrderOnTheCallersThread) {
  CallLog direct;
  readEverything(direct);
  CallLog ahead;
  readAhead(readEverything, ahead);
  ASSERT_EQ(ahead.lines.size(), direct.lines.size());
  for (std::size_t i = 0; i < direct.lines.size(); ++i) {
    ASSERT_EQ(ahead.lines[i], direct.lines[i]) << "call " << i;
  }
  for (std::thread::id thread : ahead.threads) ASSERT_EQ(thread, std::this_thread::get_id());
}

// A damaged file fails part way: the cells read before the failure arrive
// first, then the reader's own failure comes through as it was thrown.
TEST(ReadAhead, AReaderFailureComesAfterTheCellsReadBeforeIt) {
  auto failing = [](WorkbookSink& sink) {
    sink.beginSheet("Data", true);
    for (int row = 1; row <= 10000; ++row) {
      ReadCell cell;
      cell.row = row;
      cell.column = 1;
      sink.cell(cell);
    }
    throw Failure("Cannot open 'book.xlsx': the file is damaged (row 10001)");
  };
  CallLog log;
  try {
    readAhead(failing, log);
    FAIL() << "the failure was lost";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Cannot open 'book.xlsx': the file is damaged (row 10001)");
  }
  ASSERT_EQ(log.lines.size(), 10001U);
  EXPECT_EQ(log.lines.back().substr(0, 14), "cell 10000,1 k");
}

// The taking side fails (a stopped job, a full disk): the reading stops
// though the file would go on for ever, and that failure comes through.
TEST(ReadAhead, ASinkFailureStopsTheReading) {
  class FailingSink : public CallLog {
   public:
    void cell(const ReadCell& cell) override {
      if (cell.row == 5000) throw Failure("the disk is full");
    }
  };
  int rowsRead = 0;
  auto endless = [&](WorkbookSink& sink) {
    sink.beginSheet("Data", true);
    for (int row = 1;; ++row) {
      ReadCell cell;
      cell.row = row;
      cell.column = 1;
      sink.cell(cell);
      rowsRead = row;
    }
  };
  FailingSink sink;
  EXPECT_THROW(readAhead(endless, sink), Failure);
  EXPECT_GE(rowsRead, 5000);
}

// A workbook large enough to be read on a second thread streams the same
// worksheet, row by row, as it opens whole.
TEST(ReadAhead, ALargeWorkbookStreamsTheCellsItOpensWith) {
  std::mt19937 random(5);
  std::string rows;
  for (int row = 1; row <= 40000; ++row) {
    rows += "<row r=\"" + std::to_string(row) + "\">";
    rows += "<c r=\"A" + std::to_string(row) + "\"><v>" + std::to_string(random()) + "</v></c>";
    rows += "<c r=\"B" + std::to_string(row) + "\" s=\"1\"><v>" + std::to_string(random() / 3.0) +
            "</v></c>";
    rows +=
        "<c r=\"C" + std::to_string(row) + "\" t=\"s\"><v>" + std::to_string(row % 2) + "</v></c>";
    rows += "<c r=\"D" + std::to_string(row) + "\" t=\"inlineStr\"><is><t>n" +
            std::to_string(random()) + "</t></is></c></row>";
  }
  const test::TestFolder folder;
  const std::string path = folder.path("large.xlsx");
  test::writeZip(path, test::ooxmlPackage(rows, R"(<numFmts count="1"><numFmt numFmtId="164" )"
                                                R"(formatCode="#,##0.000"/></numFmts>)"));
  ASSERT_GT(std::filesystem::file_size(path), 1024u * 1024u) << "too small to be read ahead";

  class RowTexts : public WorksheetListener {
   public:
    void worksheetBegins(Sheet&) override {}
    void rowRead(Sheet& sheet, int32_t row) override {
      std::vector<int32_t> columns;
      sheet.usedColumns(row, columns);
      std::string text;
      for (int32_t column : columns) {
        sheet.text(row, column, text);
        if (!text.empty()) texts[{row, column}] = text;
      }
    }
    void worksheetEnds(Sheet&) override {}
    test::CellTexts texts;
  };
  Application streaming;
  RowTexts streamed;
  streaming.openStreaming(path, streamed);
  Application whole;
  const test::CellTexts opened = test::textsOf(*whole.open(path).worksheets().front());
  EXPECT_EQ(opened.size(), 160000U);
  EXPECT_EQ(streamed.texts, opened);
}

}  // namespace
}  // namespace gt::sheet
