// The real LibreOffice: .ods and .xls files that it makes from a workbook
// written with libxlsxwriter, read back through the converter and the ODS
// reader. Each test starts LibreOffice, so there are few of them and each
// checks a whole workbook.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "spreadsheet/formats/ods/OdsReader.h"
#include "spreadsheet/libreoffice/Converter.h"
#include "support/TestFolder.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {
namespace fs = std::filesystem;

using test::RecordedCell;
using test::RecordedSheet;
using test::RecordingSink;
using test::TestFolder;

constexpr std::chrono::seconds kLimit{120};

lxw_format* numberFormat(lxw_workbook* book, const char* code) {
  lxw_format* format = workbook_add_format(book);
  format_set_num_format(format, code);
  return format;
}

// Sheet "Values": one cell of each kind in row 1, texts in row 2, a merged
// range in row 3, a block of equal cells in rows 5 to 9 that LibreOffice
// writes as repeats, and a styled empty cell far out. Sheet "Second" holds
// one cell at C5; sheet "Empty" nothing.
void writeSampleWorkbook(const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* values = workbook_add_worksheet(book, "Values");
  worksheet_write_string(values, 0, 0, "text", nullptr);
  worksheet_write_number(values, 0, 1, 1234.5, numberFormat(book, "#,##0.00"));
  worksheet_write_number(values, 0, 2, 0.125, numberFormat(book, "0.0%"));
  worksheet_write_number(values, 0, 3, -3, numberFormat(book, "[$$-409]#,##0.00"));
  lxw_datetime date = {2024, 3, 5, 0, 0, 0};
  worksheet_write_datetime(values, 0, 4, &date, numberFormat(book, "yyyy-mm-dd"));
  lxw_datetime time = {0, 0, 0, 12, 30, 0};
  worksheet_write_datetime(values, 0, 5, &time, numberFormat(book, "hh:mm"));
  worksheet_write_boolean(values, 0, 6, 1, nullptr);
  lxw_datetime moment = {2024, 3, 5, 18, 0, 0};
  worksheet_write_datetime(values, 0, 7, &moment, numberFormat(book, "yyyy-mm-dd hh:mm"));

  worksheet_write_string(values, 1, 0, "a  b   c", nullptr);
  worksheet_write_string(values, 1, 1, "line one\nline two", nullptr);
  worksheet_write_string(values, 1, 2, " lead", nullptr);

  worksheet_merge_range(values, 2, 0, 2, 2, "merged", nullptr);
  worksheet_write_string(values, 2, 3, "after merge", nullptr);

  for (int row = 4; row <= 8; ++row) {
    for (int column = 0; column <= 2; ++column) {
      worksheet_write_string(values, row, column, "same", nullptr);
    }
  }
  lxw_format* shaded = workbook_add_format(book);
  format_set_bg_color(shaded, LXW_COLOR_YELLOW);
  worksheet_write_blank(values, 99, 25, shaded);

  lxw_worksheet* second = workbook_add_worksheet(book, "Second");
  worksheet_write_string(second, 4, 2, "x", nullptr);
  workbook_add_worksheet(book, "Empty");
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

struct ExpectedCell {
  int row;
  int column;
  CellKind kind;
  double number;
  std::string text;
  std::string displayText;
};

void expectCells(const RecordedSheet& sheet, const std::vector<ExpectedCell>& expected) {
  for (const ExpectedCell& e : expected) {
    SCOPED_TRACE("cell " + std::to_string(e.row) + "," + std::to_string(e.column));
    const RecordedCell* cell = sheet.at(e.row, e.column);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->kind, e.kind);
    EXPECT_NEAR(cell->number, e.number, 1e-9);
    EXPECT_EQ(cell->text, e.text);
    EXPECT_TRUE(cell->hasDisplayText);
    EXPECT_EQ(cell->displayText, e.displayText);
  }
}

void skipWithoutLibreOffice() {
  if (findLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
}

TEST(LibreOfficeOdsTest, ReadsWhatLibreOfficeWrites) {
  skipWithoutLibreOffice();
  if (::testing::Test::IsSkipped()) return;
  const TestFolder folder;
  const std::string xlsx = folder.path("sample.xlsx");
  writeSampleWorkbook(xlsx);
  const std::string ods = convertWithLibreOffice(xlsx, "ods", folder.path(), kLimit);
  ASSERT_EQ(ods, folder.path("sample.ods"));

  RecordingSink sink;
  readOds(ods, sink);
  ASSERT_EQ(sink.sheets().size(), 3u);
  EXPECT_EQ(sink.sheets()[0].name, "Values");
  EXPECT_EQ(sink.sheets()[1].name, "Second");
  EXPECT_EQ(sink.sheets()[2].name, "Empty");

  const RecordedSheet& values = sink.sheets()[0];
  expectCells(values, {
                          {1, 1, CellKind::Text, 0, "text", "text"},
                          {1, 2, CellKind::Number, 1234.5, "", "1,234.50"},
                          {1, 3, CellKind::Number, 0.125, "", "12.5%"},
                          {1, 4, CellKind::Number, -3, "", "-$3.00"},
                          {1, 5, CellKind::Number, 45356, "", "2024-03-05"},
                          {1, 6, CellKind::Number, 0.5 + 30.0 / 1440, "", "12:30"},
                          // LibreOffice takes an xlsx boolean in as the
                          // formula TRUE() and writes its number.
                          {1, 7, CellKind::Number, 1, "", "TRUE"},
                          {1, 8, CellKind::Number, 45356.75, "", "2024-03-05 18:00"},
                          {2, 1, CellKind::Text, 0, "a  b   c", "a  b   c"},
                          {2, 2, CellKind::Text, 0, "line one\nline two", "line one\nline two"},
                          {2, 3, CellKind::Text, 0, " lead", " lead"},
                          {3, 1, CellKind::Text, 0, "merged", "merged"},
                          {3, 4, CellKind::Text, 0, "after merge", "after merge"},
                      });
  for (int row = 5; row <= 9; ++row) {
    for (int column = 1; column <= 3; ++column) {
      expectCells(values, {{row, column, CellKind::Text, 0, "same", "same"}});
    }
  }
  // 8 + 3 + 2 + 15 cells; nothing for the merged range's covered part, the
  // styled empty cell or the empty stretches out to the sheet's edge.
  EXPECT_EQ(values.cells.size(), 28u);

  ASSERT_EQ(sink.sheets()[1].cells.size(), 1u);
  expectCells(sink.sheets()[1], {{5, 3, CellKind::Text, 0, "x", "x"}});
  EXPECT_TRUE(sink.sheets()[2].cells.empty());
}

// Saving as .xls goes through LibreOffice; the .xls is then opened the way
// the engine opens legacy files: converted by LibreOffice again.
TEST(LibreOfficeConverterTest, XlsRoundTrip) {
  skipWithoutLibreOffice();
  if (::testing::Test::IsSkipped()) return;
  const TestFolder folder;
  const std::string xlsx = folder.path("sample.xlsx");
  writeSampleWorkbook(xlsx);
  const std::string xls = folder.path("Saved book.xls");

  convertForSaving(xlsx, "xls", xls, "Cannot save 'Saved book.xls': ", kLimit);
  const std::string bytes = test::readFile(xls);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
      << "not a compound document";

  const std::string converted = convertWithLibreOffice(xls, "ods", folder.path(), kLimit);
  EXPECT_EQ(converted, folder.path("Saved book.ods"));
  EXPECT_EQ(test::readFile(xls), bytes) << "the source was changed";
  RecordingSink sink;
  readOds(converted, sink);
  ASSERT_EQ(sink.sheets().size(), 3u);
  expectCells(sink.sheets()[0], {
                                    {1, 1, CellKind::Text, 0, "text", "text"},
                                    {1, 2, CellKind::Number, 1234.5, "", "1,234.50"},
                                    {1, 5, CellKind::Number, 45356, "", "2024-03-05"},
                                    {3, 4, CellKind::Text, 0, "after merge", "after merge"},
                                });
  expectCells(sink.sheets()[1], {{5, 3, CellKind::Text, 0, "x", "x"}});
}

}  // namespace
}  // namespace gt::sheet
