// Files that are not workbooks, or are damaged: each fails with a
// description that names the file and the reason, and nothing is added.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "BadInput.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "support/CompoundFiles.h"
#include "support/TestFolder.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::BombHeaders;
using test::ooxmlPackage;
using test::TestFolder;
using test::writeFile;
using test::writeZip;

std::function<void(const std::string&)> packageWith(const std::string& part,
                                                    const std::string& content) {
  return [part, content](const std::string& path) {
    test::ZipParts parts = ooxmlPackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    if (content.empty()) {
      parts.erase(part);
    } else {
      parts[part] = content;
    }
    writeZip(path, parts);
  };
}

std::function<void(const std::string&)> sheetRows(const std::string& rows) {
  return packageWith("xl/worksheets/sheet1.xml", test::worksheetXml(rows));
}

void writeTruncatedZip(const std::string& path) {
  writeZip(path, ooxmlPackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"));
  const std::string whole = test::readFile(path);
  writeFile(path, whole.substr(0, whole.size() / 2));
}

const std::string kLaughs =
    R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;">]>)"
    R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>)";

TEST_P(BadInput, FailsNamingTheFileAndTheReason) {
  TestFolder scratch;
  const BadCase& c = GetParam();
  const std::string path = scratch.path(c.fileName);
  c.make(path);
  const std::string before = test::readFile(path);
  Application app;
  try {
    app.open(path);
    FAIL() << c.title << ": opened";
  } catch (const Failure& failure) {
    const std::string description = failure.what();
    EXPECT_EQ(description.rfind("Cannot open '" + c.fileName + "': ", 0), 0U) << description;
    EXPECT_NE(description.find(c.reason), std::string::npos) << c.title << ": " << description;
  }
  EXPECT_EQ(app.workbookCount(), 0);
  EXPECT_EQ(test::readFile(path), before) << "the file is never changed";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    testing::Values(
        BadCase{"missing", "gone.xlsx", [](const std::string&) {}, "does not exist"},
        BadCase{"folder", "dir.xlsx", [](const std::string& p) { mkdir(p.c_str(), 0700); },
                "folder"},
        BadCase{"empty", "Book.xlsx", [](const std::string& p) { writeFile(p, ""); }, "empty"},
        BadCase{"text", "Book.xlsx", [](const std::string& p) { writeFile(p, "hello\n"); },
                "the file is not a workbook (it is a text file)"},
        BadCase{"text named as ODS", "Book.ods",
                [](const std::string& p) { writeFile(p, "a,b\n1,2\n"); },
                "the file is not a workbook (it is a text file)"},
        BadCase{"binary", "Book.xls",
                [](const std::string& p) { writeFile(p, std::string("\x01\x02\0\x03", 4)); },
                "not a workbook"},
        BadCase{"truncated zip", "cut.xlsx", writeTruncatedZip, "damaged"},
        BadCase{"zip without workbook", "other.xlsx",
                [](const std::string& p) {
                  writeZip(p, {{"readme.txt", "hi"}});
                },
                "not a workbook"},
        BadCase{"word document", "letter.xlsx",
                packageWith("xl/workbook.xml", "<document><body/></document>"), "not a workbook"},
        BadCase{"missing worksheet part", "hole.xlsx", packageWith("xl/worksheets/sheet1.xml", ""),
                "xl/worksheets/sheet1.xml"},
        BadCase{"broken XML", "broken.xlsx", sheetRows("<row r=\"1\"><c r=\"A1\"><v>1</c></row>"),
                "damaged"},
        BadCase{"column beyond XFD", "wide.xlsx",
                sheetRows(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"), "XFE1"},
        BadCase{"row beyond the sheet", "tall.xlsx",
                sheetRows(R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)"), "1048577"},
        BadCase{"not a reference", "ref.xlsx",
                sheetRows(R"(<row r="1"><c r="1A"><v>1</v></c></row>)"), "1A"},
        BadCase{"document type", "typed.xlsx",
                packageWith("xl/worksheets/sheet1.xml",
                            R"(<?xml version="1.0"?><!DOCTYPE worksheet SYSTEM "w.dtd">)"
                            R"(<worksheet><sheetData/></worksheet>)"),
                "declares a document type"},
        BadCase{"entity declarations", "laughs.xlsx",
                packageWith("xl/worksheets/sheet1.xml", kLaughs), "document type"},
        BadCase{"encrypted OOXML", "secret.xlsx", test::writeEncryptedOoxml, "encrypted"},
        BadCase{"zip bomb", "bomb.xlsx",
                [](const std::string& p) { test::writeZipBomb(p, BombHeaders::TellTheSize); },
                "unpacks to more than"},
        BadCase{"ODS zip bomb", "bomb.ods",
                [](const std::string& p) {
                  test::writeZipBomb(p, BombHeaders::TellTheSize, test::BombPackage::Ods);
                },
                "unpacks to more than"}),
    badCaseName);

}  // namespace
}  // namespace gt::sheet
