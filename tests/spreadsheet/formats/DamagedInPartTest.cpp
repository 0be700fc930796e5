// Files damaged in one part open as far as they can, as Excel opens them
// after its repair prompt: the part gets what Excel shows for it (a default
// sheet name, an empty cell, the sheet left out) and the workbook carries a
// warning naming the file, the sheet and the reason. A file of which no
// sheet can be read is still refused. Each file is made here by our own
// record and package writers, then damaged in the one place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "biff/BiffBuilder.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "support/CompoundFiles.h"
#include "support/TestFolder.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

namespace b = test::biff;
using test::ooxmlPackage;

// The one warning of a workbook, and that it names what it should.
void expectOneWarningNaming(const Workbook& book, const std::vector<std::string>& parts) {
  ASSERT_EQ(book.warnings().size(), 1U);
  const std::string& warning = book.warnings().front();
  for (const std::string& part : parts) {
    EXPECT_NE(warning.find(part), std::string::npos) << "'" << part << "' not in: " << warning;
  }
}

class DamagedInPart : public testing::Test {
 protected:
  Workbook& openXls(const std::string& name, const std::string& stream) {
    test::writeCompoundFile(scratch_.path(name), {{"Workbook", stream}});
    return app_.open(scratch_.path(name));
  }
  Workbook& openXlsx(const std::string& name, const test::ZipParts& parts) {
    test::writeZip(scratch_.path(name), parts);
    return app_.open(scratch_.path(name));
  }

  test::TestFolder scratch_;
  Application app_;
};

TEST_F(DamagedInPart, AnXlsSheetWithoutANameGetsExcelsDefaultName) {
  Workbook& book =
      openXls("nameless.xls",
              b::workbook8("", {{u"Data", b::number(0, 0, 0, 1)}, {u"", b::number(1, 1, 0, 2.5)}}));
  EXPECT_EQ(test::sheetNames(book), (std::vector<std::string>{"Data", "Sheet2"}));
  EXPECT_EQ(book.sheet(2).text(2, 2), "2.5") << "the sheet's cells are read";
  expectOneWarningNaming(book, {"'nameless.xls'", "sheet 2 has no name", "'Sheet2'"});
}

TEST_F(DamagedInPart, AnXlsxSheetListedWithoutAPartIsLeftOut) {
  test::ZipParts parts = ooxmlPackage(R"(<row r="1"><c r="A1"><v>7</v></c></row>)");
  // A macro sheet the workbook lists under a relationship the package lacks.
  const std::string listed = R"(<sheet name="Data" sheetId="1" r:id="rId1"/>)";
  std::string& workbook = parts["xl/workbook.xml"];
  workbook.replace(workbook.find(listed), listed.size(),
                   listed + R"(<sheet name="Macro1" sheetId="2" r:id="rId9"/>)");
  Workbook& book = openXlsx("macro.xlsx", parts);
  EXPECT_EQ(test::sheetNames(book), std::vector<std::string>{"Data"});
  EXPECT_EQ(book.sheet(1).text(1, 1), "7");
  expectOneWarningNaming(book, {"'macro.xlsx'", "sheet 'Macro1'", "no part", "left out"});
}

TEST_F(DamagedInPart, AnXlsxCellNamingASharedStringPastTheTableIsEmpty) {
  // The table holds two strings: 0 and 1.
  Workbook& book =
      openXlsx("strings.xlsx", ooxmlPackage(R"(<row r="1"><c r="A1" t="s"><v>5</v></c>)"
                                            R"(<c r="B1" t="s"><v>0</v></c></row>)"
                                            R"(<row r="2"><c r="C2" t="s"><v>2</v></c></row>)"));
  Sheet& sheet = book.sheet(1);
  EXPECT_EQ(sheet.text(1, 1), "");
  EXPECT_EQ(sheet.text(1, 2), "first 1");
  EXPECT_EQ(sheet.text(2, 3), "");
  EXPECT_EQ(sheet.lastColumn(), 3) << "the empty cells still count for the used range";
  expectOneWarningNaming(
      book, {"'strings.xlsx'", "cell A1 of sheet 'Data'", "shared string 5", "1 more", "empty"});
}

TEST_F(DamagedInPart, ASoundFileHasNoWarning) {
  EXPECT_TRUE(openXlsx("sound.xlsx", ooxmlPackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"))
                  .warnings()
                  .empty());
}

// The warnings of a file damaged everywhere are summed up, not one a cell.
TEST_F(DamagedInPart, ManyDamagedPartsGiveAFewWarnings) {
  std::string workbookSheets;
  std::string rows;
  for (int i = 0; i < 200; ++i) {
    rows += "<row r=\"" + std::to_string(i + 1) + "\"><c t=\"s\"><v>99</v></c></row>";
    workbookSheets += "<sheet name=\"Gone" + std::to_string(i) + "\" sheetId=\"" +
                      std::to_string(i + 2) + "\" r:id=\"rX" + std::to_string(i) + "\"/>";
  }
  test::ZipParts parts = ooxmlPackage(rows);
  std::string& workbook = parts["xl/workbook.xml"];
  workbook.insert(workbook.find("</sheets>"), workbookSheets);
  const Workbook& book = openXlsx("wrecked.xlsx", parts);
  EXPECT_EQ(book.sheetCount(), 1);
  EXPECT_LE(book.warnings().size(), 51U);
  EXPECT_NE(book.warnings().back().find("more"), std::string::npos) << book.warnings().back();
}

TEST_F(DamagedInPart, AFileOfNoReadableSheetIsStillRefused) {
  test::ZipParts parts = ooxmlPackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
  parts.erase("xl/worksheets/sheet1.xml");
  try {
    openXlsx("hole.xlsx", parts);
    FAIL() << "opened";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("'hole.xlsx'"), std::string::npos);
    EXPECT_NE(std::string(failure.what()).find("xl/worksheets/sheet1.xml"), std::string::npos);
  }
}

}  // namespace
}  // namespace gt::sheet
