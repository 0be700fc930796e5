// The real LibreOffice saving the sales book (tests/data/workbooks) as .xls
// and converting it back for the ODS reader. It starts LibreOffice, so it
// checks a whole workbook at once; LibreOffice's own files are read in
// WorkbookReadingTest and OdsReaderTest.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../formats/RecordingSink.h"
#include "spreadsheet/formats/ods/OdsReader.h"
#include "spreadsheet/libreoffice/Converter.h"
#include "support/Fixtures.h"
#include "support/TestFolder.h"

namespace gt::sheet {
namespace {
using test::RecordingSink;
using test::TestFolder;

constexpr std::chrono::seconds kLimit{120};

void skipWithoutLibreOffice() {
  if (findLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
}

// The converter's saving path makes a real .xls, and its opening path
// converts that .xls again, leaving the source as it was.
TEST(LibreOfficeConverterTest, XlsRoundTrip) {
  skipWithoutLibreOffice();
  if (::testing::Test::IsSkipped()) return;
  const TestFolder folder;
  const std::string xlsx = folder.path("sales.xlsx");
  std::filesystem::copy_file(test::workbookFixture("xlsxwriter.xlsx"), xlsx);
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
  readOds(ZipArchive(converted, "Saved book.ods"), sink);
  ASSERT_EQ(sink.sheets().size(), 3u);
  expectCells(sink.sheets()[0], {
                                    {1, 1, CellKind::Text, 0, "Item", "Item"},
                                    {2, 2, CellKind::Number, 1234.5, "", "1,234.50"},
                                    {2, 4, CellKind::Number, 45356, "", "2024-03-05"},
                                    {7, 4, CellKind::Text, 0, "after merge", "after merge"},
                                });
  expectCells(sink.sheets()[1], {{5, 3, CellKind::Text, 0, "x", "x"}});
}

}  // namespace
}  // namespace gt::sheet
