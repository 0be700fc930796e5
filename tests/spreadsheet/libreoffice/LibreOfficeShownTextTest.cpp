// What we read equals what LibreOffice shows: each sheet of a workbook, saved
// by LibreOffice as CSV "as shown", holds the displayed texts our engine reads
// from the same file. LibreOffice 7.4 opens no package whose part names hold
// backslashes, so the package with odd part names is compared with
// LibreOffice's view of the package it was made from (see
// tests/data/workbooks/make_backslash_names.py).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/libreoffice/Converter.h"
#include "support/Fixtures.h"
#include "support/TestFolder.h"
#include "support/WorkbookTexts.h"

namespace gt::sheet {
namespace {

// LibreOffice's CSV export: comma, double quotes, UTF-8, cells as shown, every
// sheet into a file of its own, "<stem>-<sheet name>.csv".
constexpr char kShownCsvEverySheet[] =
    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1";

struct ShownCase {
  const char* fixture;  // what we read
  const char* shownBy;  // what LibreOffice saves as CSV: the same cells
};

TEST(LibreOfficeShownText, FlatOdsAndOddPartNamesReadAsLibreOfficeShowsThem) {
  const std::string soffice = findLibreOffice();
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  const test::TestFolder scratch;
  const ShownCase cases[] = {{"libreoffice.fods", "libreoffice.fods"},
                             {"backslash-names.xlsx", "xlsxwriter.xlsx"}};
  std::string sources;
  for (const ShownCase& c : cases) {
    std::filesystem::copy_file(test::workbookFixture(c.shownBy), scratch.path(c.shownBy));
    sources += std::string(" '") + c.shownBy + "'";
  }
  const std::string command = "cd '" + scratch.path() + "' && '" + soffice +
                              "' --headless --norestore -env:UserInstallation=file://" +
                              scratch.path() + "/profile --convert-to '" + kShownCsvEverySheet +
                              "'" + sources + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  Application app;
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    Workbook& ours = app.open(test::workbookFixture(c.fixture));
    ASSERT_GT(ours.sheetCount(), 0);
    const std::string stem = std::filesystem::path(c.shownBy).stem().string();
    for (int position = 1; position <= ours.sheetCount(); ++position) {
      const Sheet& sheet = ours.sheet(position);
      const std::string csv = scratch.path(stem + "-" + sheet.name() + ".csv");
      ASSERT_TRUE(std::filesystem::exists(csv)) << csv;
      EXPECT_EQ(test::textsOf(sheet), test::textsOf(app.open(csv).sheet(1))) << sheet.name();
    }
  }
}

}  // namespace
}  // namespace gt::sheet
