// What the engine writes, seen by LibreOffice: our xlsx converted by
// soffice to CSV, and our ods and xls read back (the xls through
// LibreOffice). Each LibreOffice start costs seconds, so these are few.

#include <gtest/gtest.h>

#include <cstdlib>

#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/libreoffice/Converter.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::readFile;
using test::TestFolder;

// Numbers and texts, and digits kept as text by the text format.
const std::vector<test::CellContent> kSample = {
    {1, 1, "123"},       {1, 2, "0049"},  {1, 3, "12.5"},
    {2, 1, "0001", "@"}, {2, 3, "Grüße"}, {3, 2, "1E5"},
};

TEST(LibreOfficeEngine, ReadsOurXlsxAsWeShowIt) {
  const std::string soffice = findLibreOffice();
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  test::fillSheet(book.sheet(1), kSample);
  const std::string xlsx = scratch.path("ours.xlsx");
  book.saveAs(xlsx);
  const std::string command = "cd '" + scratch.path() + "' && '" + soffice +
                              "' --headless --norestore "
                              "-env:UserInstallation=file://" +
                              scratch.path() +
                              "/profile --convert-to csv:\"Text - txt - csv (StarCalc)\":44,34,76 "
                              "ours.xlsx > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readFile(scratch.path("ours.csv")), "123,0049,12.5\n0001,,Grüße\n,1E5,\n");
}

TEST(LibreOfficeEngine, SavesOdsAndXlsThatReadBack) {
  if (findLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  test::fillSheet(book.sheet(1), kSample);
  book.addSheetBefore(1).setValue(2, 2, "front");
  for (const std::string name : {"out.ods", "out.xls"}) {
    book.saveAs(scratch.path(name));
    Workbook& reread = app.open(scratch.path(name));
    EXPECT_EQ(test::textsOf(reread),
              (std::vector<test::SheetTexts>{{"Sheet2", {{{2, 2}, "front"}}},
                                             {"Sheet1", test::textsOf(kSample)}}))
        << name;
  }
}

}  // namespace
}  // namespace gt::sheet
