// Without LibreOffice, legacy, binary and OpenDocument workbooks still give
// results: .xls, .xlt, .xlsb and .ods inputs are read and their results
// written by the engine itself. Only the legacy variants the engine does not
// read (an Excel 4.0 workbook) need LibreOffice, and their report says so.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HardeningFixture.h"
#include "spreadsheet/Spreadsheet.h"
#include "support/Fixtures.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::hardening {
namespace {

namespace fs = std::filesystem;
using namespace gt::test;

class WithoutLibreOffice : public BatchFolders {};

TEST_F(WithoutLibreOffice, LegacyWorkbooksStillGiveResults) {
  // A workbook LibreOffice made, as .xls and under the template name .xlt.
  const std::string fixture = testDataFile("xls/formula-string.xls");
  fs::copy_file(fixture, input("Prices.xls"));
  fs::copy_file(fixture, input("Template.xlt"));
  // 36 in B4 and "item 7" in A8, as the .xls holds them.
  const std::string number36("\0\0\0\0\0\0\x42\x40", 8);
  writeZip(input("Binary.xlsb"),
           xlsbPackage(xlsbRow(3) + xlsbRecord(5, xlsbCell(1) + number36) + xlsbRow(7) +
                       xlsbRecord(6, xlsbCell(0) + xlsbWideString(u"item 7"))));
  // Its BOF record: an Excel 4.0 workbook.
  writeFile(input("Old.xls"), std::string("\x09\x04\x06\0\0\0\0\x01\0\0\x0a\0\0\0", 14));
  // The same workbook as an OpenDocument file, saved by the engine.
  sheet::Application app;
  app.open(testDataFile("xls/formula-string.xlsx")).saveAs(input("Stock.ods"));

  const BatchOutcome run =
      runBatchInto(outputFolder(),
                   {input("Prices.xls"), input("Template.xlt"), input("Stock.ods"),
                    input("Binary.xlsb"), input("Old.xls")},
                   {{"GLYPHTRAWL_SOFFICE", "/nonexistent/soffice"}});

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_NE(run.err.find("Cannot open 'Old.xls': LibreOffice is needed to read this format "
                         "and is not installed"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, output("Prices_Extracted.xls") + "\n" + output("Template_Extracted.xlt") +
                         "\n" + output("Stock_Extracted.ods") + "\n" +
                         output("Binary_Extracted.xlsb") + "\n");
  for (const std::string name : {"Prices_Extracted.xls", "Template_Extracted.xlt",
                                 "Stock_Extracted.ods", "Binary_Extracted.xlsb"}) {
    sheet::Workbook& result = app.open(output(name));
    // The numbers rule keeps the digits of "item 7" and of 12 * 3.
    EXPECT_EQ(result.sheet(1).text(8, 1), "7") << name;
    EXPECT_EQ(result.sheet(1).text(4, 2), "36") << name;
  }
}

// A flat OpenDocument file gives a flat one, and a package whose part names
// hold backslashes gives an .xlsx, read and written by the engine itself.
TEST_F(WithoutLibreOffice, FlatOdsAndPackagesWithOddPartNamesGiveResults) {
  fs::copy_file(workbookFixture("libreoffice.fods"), input("Flat.fods"));
  fs::copy_file(workbookFixture("backslash-names.xlsx"), input("Odd.xlsx"));

  const BatchOutcome run = runBatchInto(outputFolder(), {input("Flat.fods"), input("Odd.xlsx")},
                                        {{"GLYPHTRAWL_SOFFICE", "/nonexistent/soffice"}});

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, output("Flat_Extracted.fods") + "\n" + output("Odd_Extracted.xlsx") + "\n");
  EXPECT_TRUE(readFile(output("Flat_Extracted.fods")).starts_with("<?xml"));
  sheet::Application app;
  for (const std::string name : {"Flat_Extracted.fods", "Odd_Extracted.xlsx"}) {
    sheet::Workbook& result = app.open(output(name));
    ASSERT_EQ(sheetNames(result), (std::vector<std::string>{"Empty", "Notes", "Prices"})) << name;
    // The numbers rule keeps the digits of what "1,234.50" and "2024-03-05" show.
    EXPECT_EQ(result.sheet(3).text(2, 2), "123450") << name;
    EXPECT_EQ(result.sheet(3).text(2, 4), "20240305") << name;
  }
}

}  // namespace
}  // namespace gt::hardening
