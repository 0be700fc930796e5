// What readers stream in, as the workbook holds it: cells in any order,
// texts the file stored for display, sheet names the file gave.

#include <gtest/gtest.h>

#include "core/Failure.h"
#include "spreadsheet/model/EngineInternals.h"
#include "spreadsheet/model/WorkbookBuilder.h"

namespace gt::sheet {
namespace {

ReadCell numberCell(int32_t row, int32_t column, double value) {
  ReadCell cell;
  cell.row = row;
  cell.column = column;
  cell.kind = CellKind::Number;
  cell.number = value;
  return cell;
}

class Building : public testing::Test {
 protected:
  std::unique_ptr<Workbook> book_ = EngineInternals::makeWorkbook("in.ods", "/x/in.ods");
  WorkbookBuilder builder_{*book_, "in.ods"};
};

TEST_F(Building, PlacesCellsThatArriveOutOfOrder) {
  builder_.beginSheet("S", true);
  for (auto [row, column, value] : std::vector<std::tuple<int32_t, int32_t, double>>{
           {5, 2, 52}, {5, 4, 54}, {5, 3, 53}, {2, 9, 29}, {5, 5, 55}, {7, 1, 71}, {5, 4, 540}}) {
    builder_.cell(numberCell(row, column, value));
  }
  builder_.finish();
  Sheet& sheet = book_->sheet(1);
  EXPECT_EQ(sheet.text(5, 2), "52");
  EXPECT_EQ(sheet.text(5, 3), "53");
  EXPECT_EQ(sheet.text(5, 4), "540") << "a repeated cell keeps the last value";
  EXPECT_EQ(sheet.text(5, 5), "55");
  EXPECT_EQ(sheet.text(2, 9), "29");
  EXPECT_EQ(sheet.text(7, 1), "71");
  std::vector<int32_t> columns;
  sheet.usedColumns(5, columns);
  EXPECT_EQ(columns, (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(sheet.lastRow(), 7);
  EXPECT_EQ(sheet.lastColumn(), 9);
}

TEST_F(Building, ShowsTheStoredDisplayTextUntilTheFormatChanges) {
  builder_.beginSheet("S", true);
  ReadCell cell = numberCell(1, 1, 1.5);
  cell.formatId = builder_.defineFormat("0.0");
  cell.displayText = "1,5 kg";
  cell.hasDisplayText = true;
  builder_.cell(cell);
  builder_.finish();
  Sheet& sheet = book_->sheet(1);
  EXPECT_EQ(sheet.text(1, 1), "1,5 kg");
  sheet.setNumberFormat(1, 1, "0.00");
  EXPECT_EQ(sheet.text(1, 1), "1.50");
}

TEST_F(Building, MakesUnusableSheetNamesUsableAndRefusesDuplicates) {
  builder_.beginSheet("a/b", true);
  builder_.beginSheet("Tab", false);
  builder_.endSheet();
  EXPECT_EQ(book_->sheet(1).name(), "a_b");
  EXPECT_FALSE(book_->sheet(2).isWorksheet());
  EXPECT_THROW(builder_.beginSheet("TAB", true), Failure);
}

TEST_F(Building, RefusesCellsBeyondTheSheetNamingTheFile) {
  builder_.beginSheet("S", true);
  try {
    builder_.cell(numberCell(1, 16385, 1));
    FAIL() << "a cell beyond XFD was taken";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("'in.ods'"), std::string::npos);
    EXPECT_NE(std::string(failure.what()).find("XFE1"), std::string::npos) << failure.what();
  }
}

TEST_F(Building, AWorkbookWithoutSheetsIsDamaged) {
  EXPECT_THROW(builder_.finish(), Failure);
}

}  // namespace
}  // namespace gt::sheet
