// One reader suite over two files of the same content: the .xlsx we write
// and the .xls LibreOffice makes of it must show the same sheets and the
// same displayed text in every cell. The committed fixtures under
// tests/data/xls run everywhere; converting afresh runs where LibreOffice is
// installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "XlsxFixtures.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/formats/biff/BiffRecords.h"
#include "spreadsheet/formats/biff/CompoundFile.h"
#include "spreadsheet/libreoffice/Converter.h"
#include "support/Fixtures.h"
#include "support/TestFolder.h"
#include "support/WorkbookTexts.h"

namespace gt::sheet {
namespace {

const std::string kFixtures = test::testDataFile("xls/");

void expectSameWorkbook(const std::string& xlsxPath, const std::string& xlsPath) {
  SCOPED_TRACE(xlsPath);
  Application app;
  Workbook& xlsx = app.open(xlsxPath);
  Workbook& xls = app.open(xlsPath);
  EXPECT_EQ(xls.date1904(), xlsx.date1904());
  EXPECT_EQ(test::textsOf(xls), test::textsOf(xlsx));
  ASSERT_EQ(xls.sheetCount(), xlsx.sheetCount());
  for (int i = 1; i <= xlsx.sheetCount(); ++i) {
    EXPECT_EQ(xls.sheet(i).isWorksheet(), xlsx.sheet(i).isWorksheet()) << i;
  }
}

TEST(XlsMatchesXlsx, CommittedFixtures) {
  for (const auto& fixture : test::xlsxFixtures()) {
    expectSameWorkbook(kFixtures + fixture.name + ".xlsx", kFixtures + fixture.name + ".xls");
  }
}

// The record types of a fixture's workbook stream, in order.
std::vector<BiffRecord> recordsOf(const std::string& path, std::string& bytes) {
  const CompoundFile file(path, "fixture");
  bytes = file.read(*file.find("Workbook"), std::size_t{1} << 26);
  BiffRecordStream stream(bytes, "fixture", 1'000'000);
  std::vector<BiffRecord> records;
  for (BiffRecord record; stream.next(record);) records.push_back(record);
  return records;
}

bool follows(const std::vector<BiffRecord>& records, uint16_t first, uint16_t then) {
  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
    if (records[i].type != first) continue;
    std::size_t next = i + 1;
    while (next < records.size() && records[next].type == 0x04BC) ++next;  // SHRFMLA
    if (next < records.size() && records[next].type == then) return true;
  }
  return false;
}

bool holds(const std::vector<BiffRecord>& records, uint16_t type) {
  return std::any_of(records.begin(), records.end(),
                     [type](const BiffRecord& record) { return record.type == type; });
}

// The fixtures are only worth keeping while they show their case.
TEST(XlsMatchesXlsx, CommittedFixturesShowTheirCase) {
  std::string bytes;
  const auto strings = recordsOf(kFixtures + "sst-continue.xls", bytes);
  EXPECT_TRUE(follows(strings, 0x00FC, 0x003C)) << "an SST that goes on in CONTINUE";
  const auto numbers = recordsOf(kFixtures + "rk-mulrk.xls", bytes);
  EXPECT_TRUE(holds(numbers, 0x027E)) << "RK";
  EXPECT_TRUE(holds(numbers, 0x00BD)) << "MULRK";
  const auto dates = recordsOf(kFixtures + "date1904.xls", bytes);
  EXPECT_TRUE(std::any_of(dates.begin(), dates.end(), [](const BiffRecord& record) {
    return record.type == 0x0022 && record.body == std::string_view("\x01\x00", 2);
  })) << "DATEMODE 1904";
  const auto formulas = recordsOf(kFixtures + "formula-string.xls", bytes);
  EXPECT_TRUE(follows(formulas, 0x0006, 0x0207)) << "FORMULA then STRING";
}

TEST(LibreOfficeXls, FreshConversionsMatchTheirXlsx) {
  if (findLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  test::TestFolder scratch;
  for (const auto& fixture : test::xlsxFixtures()) {
    const std::string xlsx = scratch.path(fixture.name + ".xlsx");
    fixture.write(xlsx);
    expectSameWorkbook(xlsx, test::convertToXls(xlsx, scratch.path()));
  }
}

}  // namespace
}  // namespace gt::sheet
