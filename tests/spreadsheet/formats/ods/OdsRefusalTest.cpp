// The ODS reader refuses what it cannot read: broken content and broken
// packages, each failure naming the file and the reason.

#include "spreadsheet/formats/ods/OdsReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "OdsReaderFixture.h"
#include "support/TestNames.h"

namespace gt::sheet {
namespace {

using namespace ods_test;

// One case per limit or damage: tables is the sheet XML passed through odsContent, and reason is a
// fragment expected somewhere in the failure text.
struct RefusalCase {
  std::string name;
  std::string tables;
  std::string reason;  // a part of the description
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class OdsRefusalTest : public OdsReaderTest, public ::testing::WithParamInterface<RefusalCase> {};

// The failure must start with the name given to ZipArchive, not the temporary path, and must
// contain the reason somewhere after it.
TEST_P(OdsRefusalTest, FailsNamingTheFileAndReason) {
  const std::optional<std::string> failure = failureOfTables(GetParam().tables);
  ASSERT_TRUE(failure.has_value());
  // rfind starting at position 0 can only match at the very start, so this is a prefix check.
  EXPECT_EQ(failure->rfind("Cannot open 'book.ods': ", 0), 0u) << *failure;
  EXPECT_NE(failure->find(GetParam().reason), std::string::npos) << *failure;
}

// The limits are 1048576 rows and 16384 columns. An empty row repeated 1048576 times fills every
// row, so the next content row would be row 1048577. A valued cell repeated 16385 times passes the
// last column by one. One value over the whole sheet is 16384 × 1048576, about 1.7e10 cells, above
// the 100000000 cap. A repeated text's total size is checked against 1024 MiB. A count of "many"
// is reported as damage.
INSTANTIATE_TEST_SUITE_P(
    Limits, OdsRefusalTest,
    ::testing::Values(
        RefusalCase{"content below the last row",
                    sheet(row("<table:table-cell/>", R"(table:number-rows-repeated="1048576")") +
                          row(textCell("x"))),
                    "beyond row 1048576"},
        RefusalCase{"repeated content past the last row",
                    sheet(row(textCell("x"), R"(table:number-rows-repeated="1048577")")),
                    "beyond row 1048576"},
        RefusalCase{"content right of the last column",
                    sheet(row(R"(<table:table-cell table:number-columns-repeated="16384"/>)" +
                              textCell("x"))),
                    "beyond column 16384"},
        RefusalCase{"repeated content past the last column",
                    sheet(row(R"(<table:table-cell office:value-type="float" office:value="1")"
                              R"( table:number-columns-repeated="16385"/>)")),
                    "beyond column 16384"},
        RefusalCase{"one cell repeated over the whole sheet",
                    sheet(row(R"(<table:table-cell office:value-type="float" office:value="1")"
                              R"( table:number-columns-repeated="16384"/>)",
                              R"(table:number-rows-repeated="1048576")")),
                    "more than 100000000 cells"},
        RefusalCase{"long text repeated over many cells",
                    sheet(row(R"(<table:table-cell office:value-type="string")"
                              R"( table:number-columns-repeated="16384"><text:p>)"
                              R"(<text:s text:c="32767"/></text:p></table:table-cell>)",
                              R"(table:number-rows-repeated="2")")),
                    "repeats its texts to more than 1024 MiB"},
        RefusalCase{"cell text made of endless spaces",
                    sheet(row("<table:table-cell><text:p>" +
                              [] {
                                // Each text:s is capped at 32767 spaces, so 600 of them are
                                // needed: 600 × 32767 = 19660200 bytes, above the 16777216 bytes
                                // of 16 MiB.
                                std::string spaces;
                                for (int i = 0; i < 600; ++i)
                                  spaces += R"(<text:s text:c="32767"/>)";
                                return spaces;
                              }() +
                              "</text:p></table:table-cell>")),
                    "a cell whose text is longer than 16 MiB"},
        RefusalCase{"repeat count that is not a number",
                    sheet(row(textCell("x"), R"(table:number-rows-repeated="many")")),
                    "the file is damaged"}),
    [](const auto& info) { return test::testName(info.param.name); });

struct PackageCase {
  std::string name;
  test::ZipParts entries;
  std::string reason;
};

void PrintTo(const PackageCase& c, std::ostream* out) {
  *out << c.name;
}

class OdsPackageRefusalTest : public OdsReaderTest,
                              public ::testing::WithParamInterface<PackageCase> {};

// The package is written entry by entry, so each case can leave out or change what a normal ODS
// package holds.
TEST_P(OdsPackageRefusalTest, FailsNamingTheFileAndReason) {
  const std::string path = folder_.path("book.ods");
  test::writeZip(path, GetParam().entries);
  const std::optional<std::string> failure = failureOf(path);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->rfind("Cannot open 'book.ods': ", 0), 0u) << *failure;
  EXPECT_NE(failure->find(GetParam().reason), std::string::npos) << *failure;
}

const std::string kSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
const std::string kOneCell = odsContent(sheet(row(textCell("x"))));

// The cases are: no content.xml; another document type, named in the message; a manifest with
// encryption data, refused before content.xml is parsed; content cut at 400 characters with
// mismatched tags, reported with its line; an internal DTD declaring entities, refused rather than
// expanded; an office:text body; and a spreadsheet body without tables. Cases without a mimetype
// entry still fail for their own reason.
INSTANTIATE_TEST_SUITE_P(
    Packages, OdsPackageRefusalTest,
    ::testing::Values(
        PackageCase{"no content", {{"mimetype", kSpreadsheetType}}, "no content.xml"},
        PackageCase{
            "text document",
            {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", kOneCell}},
            "not a spreadsheet (application/vnd.oasis.opendocument.text)"},
        PackageCase{"encrypted",
                    {{"mimetype", kSpreadsheetType},
                     {"META-INF/manifest.xml",
                      "<manifest:manifest><manifest:file-entry><manifest:encryption-data/>"
                      "</manifest:file-entry></manifest:manifest>"},
                     {"content.xml", "\x8a\x01\x33 not xml"}},
                    "password-protected"},
        PackageCase{"broken XML",
                    {{"content.xml", odsContent(sheet(row(textCell("x")))).substr(0, 400) +
                                         "<table:table-row></table:table>"}},
                    "XML error in content.xml at line 1"},
        PackageCase{"entity expansion",
                    {{"content.xml",
                      "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><d>&b;</d>"}},
                    "declares XML entities"},
        PackageCase{"no spreadsheet body",
                    {{"content.xml",
                      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:"
                      "xmlns:office:1.0\"><office:body><office:text/></office:body>"
                      "</office:document-content>"}},
                    "not a spreadsheet"},
        PackageCase{"no sheets", {{"content.xml", odsContent("")}}, "holds no sheets"}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace gt::sheet
