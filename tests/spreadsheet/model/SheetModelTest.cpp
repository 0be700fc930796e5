// The object model: new workbooks, adding and deleting sheets, sheet names,
// used range, and how written texts are stored.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/model/CellValue.h"
#include "spreadsheet/model/EngineInternals.h"
#include "spreadsheet/numfmt/NumberFormat.h"
#include "support/WorkbookTexts.h"

namespace gt::sheet {
namespace {

using test::sheetNames;

TEST(Application, NewWorkbooksHoldOneBlankSheetAndAreNumbered) {
  Application app;
  Workbook& first = app.add();
  Workbook& second = app.add();
  EXPECT_EQ(first.name(), "Book1");
  EXPECT_EQ(second.name(), "Book2");
  EXPECT_TRUE(first.path().empty());
  EXPECT_EQ(sheetNames(first), std::vector<std::string>{"Sheet1"});
  EXPECT_EQ(first.sheet(1).lastRow(), 1);
  EXPECT_EQ(first.sheet(1).lastColumn(), 1);
  EXPECT_EQ(app.workbookCount(), 2);
  EXPECT_EQ(&app.workbook(2), &second);
  EXPECT_THROW(app.workbook(3), Failure);
  app.quit();
  EXPECT_EQ(app.workbookCount(), 0);
}

TEST(Application, FactoryMakesAWorkingEngine) {
  EngineFactory factory;
  auto app = factory.create();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->add().sheetCount(), 1);
}

TEST(Application, ClosingOneWorkbookMovesTheLaterOnesUp) {
  Application app;
  Application other;
  Workbook& first = app.add();
  Workbook& second = app.add();
  Workbook& third = app.add();
  second.sheet(1).setValue(1, 1, "kept apart");
  app.close(second);
  ASSERT_EQ(app.workbookCount(), 2);
  EXPECT_EQ(&app.workbook(1), &first);
  EXPECT_EQ(&app.workbook(2), &third);
  EXPECT_THROW(other.close(first), Failure);
  EXPECT_EQ(app.workbookCount(), 2);
}

TEST(Workbook, AddedSheetsTakeTheLowestFreeNumberAndStandBeforeThePosition) {
  Application app;
  Workbook& book = app.add();
  book.addSheetBefore(1);
  EXPECT_EQ(sheetNames(book), (std::vector<std::string>{"Sheet2", "Sheet1"}));
  book.sheet(2).setName("sheet3");  // occupied whatever its case
  Sheet& added = book.addSheetBefore(2);
  EXPECT_EQ(added.name(), "Sheet1");
  book.addSheetBefore(1);
  EXPECT_EQ(sheetNames(book), (std::vector<std::string>{"Sheet4", "Sheet2", "Sheet1", "sheet3"}));
  EXPECT_TRUE(added.isWorksheet());
  EXPECT_EQ(book.worksheets().size(), 4u);
}

TEST(Workbook, DeletingMovesLaterSheetsUpAndTheLastSheetStays) {
  Application app;
  Workbook& book = app.add();
  book.addSheetBefore(1);
  book.addSheetBefore(1);  // Sheet3, Sheet2, Sheet1
  book.deleteSheet(2);
  EXPECT_EQ(sheetNames(book), (std::vector<std::string>{"Sheet3", "Sheet1"}));
  book.deleteSheet(1);
  try {
    book.deleteSheet(1);
    FAIL() << "the last sheet was deleted";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("at least one sheet"), std::string::npos);
  }
  EXPECT_EQ(sheetNames(book), std::vector<std::string>{"Sheet1"});
}

TEST(Workbook, PositionsOutsideTheTabsFail) {
  Application app;
  Workbook& book = app.add();
  for (int position : {0, 2, -1}) {
    EXPECT_THROW(book.sheet(position), Failure) << position;
    EXPECT_THROW(book.addSheetBefore(position), Failure) << position;
    EXPECT_THROW(book.deleteSheet(position), Failure) << position;
  }
}

struct NameCase {
  std::string name;
  bool accepted;
};

class SheetNaming : public testing::TestWithParam<NameCase> {};

TEST_P(SheetNaming, FollowsTheApplicationsRules) {
  Application app;
  Workbook& book = app.add();
  book.addSheetBefore(1).setName("Ärger");  // a second sheet to collide with
  Sheet& sheet = book.sheet(2);             // "Sheet1"
  const NameCase& c = GetParam();
  if (c.accepted) {
    sheet.setName(c.name);
    EXPECT_EQ(sheet.name(), c.name);
  } else {
    EXPECT_THROW(sheet.setName(c.name), Failure);
    EXPECT_EQ(sheet.name(), "Sheet1");
  }
}

std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Names, SheetNaming,
    testing::Values(NameCase{"Data", true}, NameCase{"a'b", true}, NameCase{"日本語", true},
                    NameCase{"SHEET1", true},  // its own name in another case
                    NameCase{repeat("x", 31), true}, NameCase{repeat("x", 32), false},
                    // 15 characters outside the BMP are 30 UTF-16 units, 16 are 32.
                    NameCase{repeat("\xF0\x9F\x98\x80", 15) + "x", true},
                    NameCase{repeat("\xF0\x9F\x98\x80", 16), false}, NameCase{"", false},
                    NameCase{"a:b", false}, NameCase{"a\\b", false}, NameCase{"a/b", false},
                    NameCase{"a?b", false}, NameCase{"a*b", false}, NameCase{"a[b", false},
                    NameCase{"a]b", false}, NameCase{"'ab", false}, NameCase{"ab'", false},
                    NameCase{"History", false}, NameCase{"hISTORY", false},
                    NameCase{"ärger", false}, NameCase{"ÄRGER", false},
                    NameCase{"bad\xFF", false}));

CellKind storedKind(Sheet& sheet, int32_t row, int32_t column) {
  const CellRecord* cell = EngineInternals::cells(sheet).find(row, column);
  return cell == nullptr ? CellKind::Empty : cell->kind;
}

struct ValueCase {
  std::string written;
  bool storedAsNumber;
};

class WritingValues : public testing::TestWithParam<ValueCase> {};

TEST_P(WritingValues, ShowExactlyTheTextWritten) {
  Application app;
  Sheet& sheet = app.add().sheet(1);
  const ValueCase& c = GetParam();
  sheet.setValue(2, 3, c.written);
  EXPECT_EQ(sheet.text(2, 3), c.written);
  EXPECT_EQ(storedKind(sheet, 2, 3), c.storedAsNumber ? CellKind::Number : CellKind::Text);

  sheet.setNumberFormat(4, 1, "@");
  sheet.setValue(4, 1, c.written);
  EXPECT_EQ(sheet.text(4, 1), c.written);
  EXPECT_EQ(storedKind(sheet, 4, 1), CellKind::Text) << "a text cell takes values as text";
}

INSTANTIATE_TEST_SUITE_P(Texts, WritingValues,
                         testing::Values(ValueCase{"123", true}, ValueCase{"12.5", true},
                                         ValueCase{"-7", true}, ValueCase{"0049", false},
                                         ValueCase{"1.50", false}, ValueCase{"3-4", false},
                                         ValueCase{"1E5", false}, ValueCase{"-0", false},
                                         ValueCase{"123456789012", false}, ValueCase{" 12", false},
                                         ValueCase{"abc", false}, ValueCase{"inf", false},
                                         ValueCase{"0", true}, ValueCase{"00", false},
                                         ValueCase{"12345678901", true}));

// Whole numbers that General shows as written are stored without being
// formatted back; the shortcut takes only what the long way would take, as
// the same number.
TEST(Sheet, TheWholeNumberShortcutAgreesWithTheLongWay) {
  const NumberFormat& general = numberFormatFor("General");
  std::mt19937_64 random(3);
  int taken = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int digit = 0; digit <= i % 13; ++digit) text += static_cast<char>('0' + random() % 10);
    double shortcut = -1;
    double longWay = -2;
    if (!generalShowsWholeNumber(text, shortcut)) continue;
    ++taken;
    ASSERT_TRUE(numberShownAs(text, general, false, longWay)) << text;
    ASSERT_EQ(shortcut, longWay) << text;
  }
  EXPECT_GT(taken, 10000);
}

TEST(Sheet, EmptyTextEmptiesTheCellButKeepsAFormattedOne) {
  Application app;
  Sheet& sheet = app.add().sheet(1);
  sheet.setValue(3, 4, "x");
  sheet.setValue(5, 2, "y");
  EXPECT_EQ(sheet.lastRow(), 5);
  EXPECT_EQ(sheet.lastColumn(), 4);
  sheet.setValue(3, 4, "");
  EXPECT_EQ(sheet.text(3, 4), "");
  EXPECT_EQ(sheet.lastColumn(), 2);
  sheet.setValue(5, 2, "");
  EXPECT_EQ(sheet.lastRow(), 1);
  EXPECT_EQ(sheet.lastColumn(), 1);

  sheet.setNumberFormat(7, 7, "@");
  sheet.setValue(7, 7, "kept");
  sheet.setValue(7, 7, "");
  EXPECT_EQ(sheet.text(7, 7), "");
  EXPECT_EQ(sheet.lastRow(), 7) << "a formatted cell still counts for the used range";
}

TEST(Sheet, UsedRangeAndUsedColumnsFollowTheCells) {
  Application app;
  Sheet& sheet = app.add().sheet(1);
  sheet.setValue(10, 3, "a");
  sheet.setValue(10, 1, "b");
  sheet.setValue(2, 8, "c");
  EXPECT_EQ(sheet.lastRow(), 10);
  EXPECT_EQ(sheet.lastColumn(), 8);
  std::vector<int32_t> columns{99};
  sheet.usedColumns(10, columns);
  EXPECT_EQ(columns, (std::vector<int32_t>{1, 3}));
  sheet.usedColumns(5, columns);
  EXPECT_TRUE(columns.empty());
}

// A cell holds at most 32,767 UTF-16 units; a longer text is refused for that
// cell alone and the cell keeps what it had.
TEST(Sheet, TextsLongerThanACellHoldsAreRefused) {
  Application app;
  Sheet& sheet = app.add().sheet(1);
  sheet.setValue(1, 1, std::string(32767, 'x'));
  EXPECT_EQ(sheet.text(1, 1).size(), 32767U);
  sheet.setValue(2, 1, "kept");
  EXPECT_THROW(sheet.setValue(2, 1, std::string(32768, 'x')), Failure);
  EXPECT_EQ(sheet.text(2, 1), "kept");
  // "\xF0\x9F\x98\x80" is one character outside the BMP: two units.
  std::string smileys;
  for (int i = 0; i < 16384; ++i) smileys += "\xF0\x9F\x98\x80";
  EXPECT_THROW(sheet.setValue(3, 1, smileys), Failure);
  smileys.resize(smileys.size() - 4);
  sheet.setValue(3, 1, smileys);
  EXPECT_EQ(sheet.text(3, 1), smileys);
}

TEST(Sheet, CellsOutsideTheSheetFail) {
  Application app;
  Sheet& sheet = app.add().sheet(1);
  EXPECT_NO_THROW(sheet.setValue(1048576, 16384, "corner"));
  EXPECT_EQ(sheet.text(1048576, 16384), "corner");
  for (auto [row, column] :
       std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}, {1048577, 1}, {1, 16385}}) {
    EXPECT_THROW(sheet.text(row, column), Failure);
    EXPECT_THROW(sheet.setValue(row, column, "x"), Failure);
    EXPECT_THROW(sheet.setNumberFormat(row, column, "@"), Failure);
  }
}

TEST(Sheet, OverwritingReplacesTheValue) {
  Application app;
  Sheet& sheet = app.add().sheet(1);
  sheet.setValue(1, 1, "text");
  sheet.setValue(1, 1, "42");
  EXPECT_EQ(storedKind(sheet, 1, 1), CellKind::Number);
  sheet.setValue(1, 1, "again text");
  EXPECT_EQ(sheet.text(1, 1), "again text");
}

}  // namespace
}  // namespace gt::sheet
