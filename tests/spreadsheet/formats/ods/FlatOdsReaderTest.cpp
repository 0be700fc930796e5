// Flat OpenDocument spreadsheets (.fods): one XML file, told from other text
// files by its root element and read by the ODS reader with its limits and
// refusals. LibreOffice's own file of the sales book is in
// WorkbookReadingTest.

#include <gtest/gtest.h>

#include <string>

#include "../BadInput.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/formats/ods/OdsReader.h"
#include "support/TestFolder.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::flatOds;
using test::TestFolder;
using test::writeFile;

// The float cell's stored text differs from its value. The string cell runs "a " and two spaces
// from text:s into "a   b". Its image frame must add nothing to the cell's text.
const std::string kTable =
    R"(<table:table table:name="Flat"><table:table-row>)"
    R"(<table:table-cell table:style-name="ce1" office:value-type="float" office:value="1234.5">)"
    R"(<text:p>1,234.50</text:p></table:table-cell>)"
    R"(<table:table-cell office:value-type="string"><text:p>a <text:s text:c="2"/>b</text:p>)"
    R"(<draw:frame><draw:image><office:binary-data>iVBORw0KGgo=</office:binary-data>)"
    R"(</draw:image></draw:frame></table:table-cell>)"
    R"(</table:table-row></table:table>)";

// The number style lives in office:styles of the same document, and the
// page header holds a paragraph of no cell: each cell shows the text the
// file stores for it, whatever name the file has.
TEST(FlatOds, ShowsTheStoredTextsOfItsCellsUnderAnyName) {
  // The same flat content under a .csv, a .txt and no extension at all must still be read as ODS.
  for (const std::string name : {"book.fods", "book.csv", "book.txt", "book"}) {
    TestFolder scratch;
    writeFile(scratch.path(name), flatOds(kTable));
    Application app;
    Workbook& book = app.open(scratch.path(name));
    EXPECT_EQ(test::textsOf(book),
              (std::vector<test::SheetTexts>{{"Flat", {{{1, 1}, "1,234.50"}, {{1, 2}, "a   b"}}}}))
        << name;
    EXPECT_EQ(book.formatExtension(), "fods") << name;
  }
}

struct HeadCase {
  std::string title;
  std::string head;
  bool flatOds;
};

// Makes gtest print the case title instead of the raw head bytes.
void PrintTo(const HeadCase& c, std::ostream* out) {
  *out << c.title;
}

class FlatOdsHead : public testing::TestWithParam<HeadCase> {};

TEST_P(FlatOdsHead, IsToldByTheRootElementAndItsMediaType) {
  EXPECT_EQ(isFlatOdsHead(GetParam().head), GetParam().flatOds) << GetParam().head;
}

const std::string kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const std::string kSpreadsheet = "application/vnd.oasis.opendocument.spreadsheet";

INSTANTIATE_TEST_SUITE_P(
    Heads, FlatOdsHead,
    testing::Values(
        HeadCase{"our own document", flatOds(""), true},
        HeadCase{
            "byte order mark, comment and document type",
            "\xEF\xBB\xBF" + flatOds("", "<!-- made by hand --><!DOCTYPE d [<!ENTITY a \">\">]>"),
            true},
        HeadCase{"another prefix, single quotes",
                 "<o:document xmlns:o='" + kOffice + "' o:mimetype = '" + kSpreadsheet + "'>",
                 true},
        HeadCase{"template",
                 "<office:document xmlns:office=\"" + kOffice + "\" office:mimetype=\"" +
                     kSpreadsheet + "-template\">",
                 true},
        HeadCase{"text document",
                 "<office:document xmlns:office=\"" + kOffice +
                     "\" office:mimetype=\"application/vnd.oasis.opendocument.text\">",
                 false},
        HeadCase{"no media type", "<office:document xmlns:office=\"" + kOffice + "\">", false},
        HeadCase{"prefix of another namespace",
                 "<office:document xmlns:office=\"urn:example\" office:mimetype=\"" + kSpreadsheet +
                     "\">",
                 false},
        HeadCase{"another root element",
                 "<office:document-content xmlns:office=\"" + kOffice + "\" office:mimetype=\"" +
                     kSpreadsheet + "\">",
                 false},
        HeadCase{"root tag cut off by the head's end",
                 "<office:document xmlns:office=\"" + kOffice + "\" office:mimetype=\"", false},
        HeadCase{"text before the root",
                 "Item,Price\n<office:document xmlns:office=\"" + kOffice +
                     "\" office:mimetype=\"" + kSpreadsheet + "\">",
                 false},
        HeadCase{"comma-separated text", "Item,Price\n1,2\n", false}, HeadCase{"empty", "", false}),
    [](const testing::TestParamInfo<HeadCase>& info) { return test::testName(info.param.title); });

// Entities that expand into several copies of one another. The reader must refuse the declarations
// rather than expand them.
const std::string kLaughs =
    R"(<!DOCTYPE office:document [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;">]>)";

std::function<void(const std::string&)> flatFile(const std::string& content) {
  // Copies content into the closure, so the writer stays valid after the temporary argument is
  // gone.
  return [content](const std::string& path) { writeFile(path, content); };
}

INSTANTIATE_TEST_SUITE_P(
    FlatOds, BadInput,
    testing::Values(
        BadCase{"entity declarations", "laughs.fods",
                flatFile(flatOds(R"(<table:table table:name="T"><table:table-row><table:table-cell)"
                                 R"( office:value-type="string"><text:p>&lol2;</text:p>)"
                                 R"(</table:table-cell></table:table-row></table:table>)",
                                 kLaughs)),
                "it declares XML entities in a document type"},
        BadCase{"document type", "typed.fods",
                flatFile(flatOds(kTable, R"(<!DOCTYPE office:document SYSTEM "o.dtd">)")),
                "declares a document type"},
        BadCase{"broken XML", "broken.fods",
                flatFile(flatOds(R"(<table:table table:name="T"><table:table-row>)"
                                 R"(</table:table>)")),
                "the file is damaged (XML error at line 1"},
        BadCase{"cut short", "cut.fods",
                flatFile(flatOds(kTable).substr(0, flatOds(kTable).size() - 40)),
                "the file is damaged (XML error at line 1"},
        BadCase{"no sheets", "empty.fods", flatFile(flatOds("")), "holds no sheets"},
        BadCase{
            "row beyond the sheet", "tall.fods",
            flatFile(flatOds(
                R"(<table:table table:name="T"><table:table-row table:number-rows-repeated="1048576">)"
                R"(<table:table-cell/></table:table-row><table:table-row><table:table-cell)"
                R"( office:value-type="string"><text:p>x</text:p></table:table-cell>)"
                R"(</table:table-row></table:table>)")),
            "beyond row 1048576"},
        BadCase{
            "flat text document", "letter.fods",
            flatFile(
                R"(<?xml version="1.0"?><office:document xmlns:office="urn:oasis:names:tc:)"
                R"(opendocument:xmlns:office:1.0" office:mimetype="application/vnd.oasis.)"
                R"(opendocument.text"><office:body><office:text/></office:body></office:document>)"),
            "the file is not a workbook (it is a text file)"}),
    badCaseName);

}  // namespace
}  // namespace gt::sheet
