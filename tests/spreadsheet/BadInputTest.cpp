// Files that are not workbooks, or are damaged: each fails with a
// description that names the file and the reason, and nothing is added.

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <cstring>
#include <functional>

#include "EngineTestSupport.h"
#include "biff/BiffBuilder.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::sheet {
namespace {

using test::ooxmlPackage;
using test::ScratchFolder;
using test::writeFile;
using test::writeZip;

struct BadCase {
  std::string title;
  std::string fileName;
  std::function<void(const std::string& path)> make;
  std::string reason;  // a part of the description
};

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

void writeEncryptedOoxml(const std::string& path) {
  test::biff::writeCompoundFile(path, {{"EncryptionInfo", std::string(200, '\x04')},
                                       {"EncryptedPackage", std::string(4096, '\x5A')}});
}

// The package with one more part, of zeros, that unpacks far beyond the cap:
// 300 MB from about 300 KB.
void writeZipBomb(const std::string& path, const test::ZipParts& package,
                  const std::string& bombPart) {
  struct Zeros {
    zip_uint64_t left = 300ull * 1024 * 1024;
  };
  static Zeros zeros;
  zeros = Zeros{};
  zip_source_callback callback = [](void* state, void* data, zip_uint64_t length,
                                    zip_source_cmd_t command) -> zip_int64_t {
    auto& z = *static_cast<Zeros*>(state);
    switch (command) {
      case ZIP_SOURCE_OPEN:
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min(length, z.left);
        std::memset(data, 0, n);
        z.left -= n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      default:
        return -1;
    }
  };
  writeZip(path, package);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), 0, &error);
  zip_source_t* source = zip_source_function(archive, callback, &zeros);
  zip_file_add(archive, bombPart.c_str(), source, 0);
  zip_close(archive);
}

void writeOoxmlZipBomb(const std::string& path) {
  test::ZipParts parts = ooxmlPackage("");
  parts.erase("xl/worksheets/sheet1.xml");
  writeZipBomb(path, parts, "xl/worksheets/sheet1.xml");
}

void writeOdsZipBomb(const std::string& path) {
  writeZipBomb(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}},
               "content.xml");
}

const std::string kLaughs =
    R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;">]>)"
    R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>)";

class BadInput : public testing::TestWithParam<BadCase> {};

TEST_P(BadInput, FailsNamingTheFileAndTheReason) {
  ScratchFolder scratch;
  const BadCase& c = GetParam();
  const std::string path = scratch.file(c.fileName);
  c.make(path);
  const std::string before = test::readFile(path);
  Application app;
  try {
    app.open(path);
    FAIL() << c.title << ": opened";
  } catch (const Failure& failure) {
    const std::string description = failure.what();
    EXPECT_NE(description.find("'" + c.fileName + "'"), std::string::npos) << description;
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
        BadCase{"shared string out of range", "sst.xlsx",
                sheetRows(R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)"), "shared string 5"},
        BadCase{"document type", "typed.xlsx",
                packageWith("xl/worksheets/sheet1.xml",
                            R"(<?xml version="1.0"?><!DOCTYPE worksheet SYSTEM "w.dtd">)"
                            R"(<worksheet><sheetData/></worksheet>)"),
                "declares a document type"},
        BadCase{"entity declarations", "laughs.xlsx",
                packageWith("xl/worksheets/sheet1.xml", kLaughs), "document type"},
        BadCase{"encrypted OOXML", "secret.xlsx", writeEncryptedOoxml, "encrypted"},
        BadCase{"zip bomb", "bomb.xlsx", writeOoxmlZipBomb, "unpacks to more than"},
        BadCase{"ODS zip bomb", "bomb.ods", writeOdsZipBomb, "unpacks to more than"}),
    [](const testing::TestParamInfo<BadCase>& info) {
      return "case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace gt::sheet
