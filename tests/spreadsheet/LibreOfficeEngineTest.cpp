// What the engine writes, seen by LibreOffice: our xlsx converted by
// soffice to CSV, and saving through LibreOffice as ods and xls read back.
// Each LibreOffice start costs seconds, so these are few.

#include <gtest/gtest.h>

#include <cstdlib>

#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/libreoffice/Converter.h"
#include "support/TestFolder.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::readFile;
using test::TestFolder;

void fillSample(Sheet& sheet) {
  sheet.setValue(1, 1, "123");
  sheet.setValue(1, 2, "0049");
  sheet.setValue(1, 3, "12.5");
  sheet.setNumberFormat(2, 1, "@");
  sheet.setValue(2, 1, "0001");
  sheet.setValue(2, 3, "Grüße");
  sheet.setValue(3, 2, "1E5");
}

TEST(LibreOfficeEngine, ReadsOurXlsxAsWeShowIt) {
  const std::string soffice = findLibreOffice();
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  fillSample(book.sheet(1));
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
  fillSample(book.sheet(1));
  book.addSheetBefore(1).setValue(2, 2, "front");
  for (const std::string name : {"out.ods", "out.xls"}) {
    book.saveAs(scratch.path(name));
    Workbook& reread = app.open(scratch.path(name));
    ASSERT_EQ(reread.sheetCount(), 2) << name;
    EXPECT_EQ(reread.sheet(1).name(), "Sheet2") << name;
    EXPECT_EQ(reread.sheet(1).text(2, 2), "front") << name;
    Sheet& sample = reread.sheet(2);
    EXPECT_EQ(sample.text(1, 1), "123") << name;
    EXPECT_EQ(sample.text(1, 2), "0049") << name;
    EXPECT_EQ(sample.text(1, 3), "12.5") << name;
    EXPECT_EQ(sample.text(2, 1), "0001") << name;
    EXPECT_EQ(sample.text(2, 3), "Grüße") << name;
    EXPECT_EQ(sample.text(3, 2), "1E5") << name;
  }
}

}  // namespace
}  // namespace gt::sheet
