// Without LibreOffice, legacy and OpenDocument workbooks still give results:
// .xls, .xlt and .ods inputs are read and their results written by the
// engine itself. Only .xlsb needs LibreOffice, and its report says so.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BatchRun.h"
#include "HardeningFixture.h"
#include "HostileFiles.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::hardening {
namespace {

namespace fs = std::filesystem;

class WithoutLibreOffice : public BatchFolders {};

// An xlsb package: its workbook part is binary, which only LibreOffice reads.
void writeXlsb(const std::string& path) {
  ZipParts parts = ooxmlPackage("");
  parts["_rels/.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
      R"(relationships/officeDocument" Target="xl/workbook.bin"/></Relationships>)";
  parts["xl/workbook.bin"] = std::string("\x83\x01\x00", 3);
  writeZip(path, parts);
}

TEST_F(WithoutLibreOffice, LegacyWorkbooksStillGiveResults) {
  // A workbook LibreOffice made, as .xls and under the template name .xlt.
  const std::string fixture = GLYPHTRAWL_TEST_DATA "/xls/formula-string.xls";
  fs::copy_file(fixture, input("Prices.xls"));
  fs::copy_file(fixture, input("Template.xlt"));
  writeXlsb(input("Binary.xlsb"));
  // The same workbook as an OpenDocument file, saved by the engine.
  sheet::Application app;
  app.open(GLYPHTRAWL_TEST_DATA "/xls/formula-string.xlsx").saveAs(input("Stock.ods"));

  const BatchOutcome run = runBatchInto(
      outputFolder(),
      {input("Prices.xls"), input("Template.xlt"), input("Stock.ods"), input("Binary.xlsb")},
      {{"GLYPHTRAWL_SOFFICE", "/nonexistent/soffice"}});

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_NE(run.err.find("Cannot open 'Binary.xlsb': LibreOffice is needed to read this format "
                         "and is not installed"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, output("Prices_Extracted.xls") + "\n" + output("Template_Extracted.xlt") +
                         "\n" + output("Stock_Extracted.ods") + "\n");
  for (const std::string name :
       {"Prices_Extracted.xls", "Template_Extracted.xlt", "Stock_Extracted.ods"}) {
    sheet::Workbook& result = app.open(output(name));
    // The numbers rule keeps the digits of "item 7" and of 12 * 3.
    EXPECT_EQ(result.sheet(1).text(8, 1), "7") << name;
    EXPECT_EQ(result.sheet(1).text(4, 2), "36") << name;
  }
}

}  // namespace
}  // namespace gt::hardening
