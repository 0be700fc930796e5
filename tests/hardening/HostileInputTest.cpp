// Hostile files given to glyphtrawl-batch between two good ones: each is
// reported by name with its reason, the run ends with exit status 1, the good
// files are still processed, and no input changes by a single byte.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "FolderSnapshot.h"
#include "HardeningFixture.h"
#include "support/CompoundFiles.h"
#include "support/TestNames.h"
#include "support/ZipPackages.h"

namespace gt::hardening {
namespace {

using namespace gt::test;

struct HostileCase {
  std::string title;
  std::string fileName;
  std::function<void(const std::string& path)> make;
  std::string reason;  // a part of the failure report
  // The name the report gives, when not the input's own: a result that cannot
  // be saved is named by its output file.
  std::string reportedName = {};
  // Permission bits do not stop the superuser.
  bool needsPermissionChecks = false;
};

std::function<void(const std::string&)> package(const std::string& rows,
                                                const std::string& numFmts = "") {
  return [=](const std::string& path) { writeZip(path, ooxmlPackage(rows, numFmts)); };
}

std::function<void(const std::string&)> packageWithPart(const std::string& part,
                                                        const std::string& content) {
  return [=](const std::string& path) {
    ZipParts parts = ooxmlPackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    if (content.empty()) {
      parts.erase(part);
    } else {
      parts[part] = content;
    }
    writeZip(path, parts);
  };
}

void writeTruncatedZip(const std::string& path) {
  writeZip(path, ooxmlPackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"));
  const std::string whole = readFile(path);
  writeFile(path, whole.substr(0, whole.size() * 2 / 3));
}

// Ten levels of ten: a billion "lol"s if an entity were ever expanded.
std::string billionLaughs() {
  std::string doctype = R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY lol0 "lol">)";
  for (int level = 1; level <= 9; ++level) {
    std::string previous = "&lol" + std::to_string(level - 1) + ";";
    std::string value;
    for (int i = 0; i < 10; ++i) value += previous;
    doctype += "<!ENTITY lol" + std::to_string(level) + " \"" + value + "\">";
  }
  return doctype +
         R"(]><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&lol9;</t></si></sst>)";
}

std::string longFormatCode() {
  const std::string code(10000, '0');
  return R"(<numFmts count="1"><numFmt numFmtId="164" formatCode=")" + code + R"("/></numFmts>)";
}

class HostileInput : public BatchFolders, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInput, IsReportedByNameAndTheOtherFilesAreProcessed) {
  const HostileCase& c = GetParam();
  // Root reads any file whatever its permissions: the program then runs as
  // nobody, in a tree opened up for it.
  const bool asNobody = c.needsPermissionChecks && geteuid() == 0;
  const std::string reportedName = c.reportedName.empty() ? c.fileName : c.reportedName;
  const std::string hostile = input(c.fileName);
  c.make(hostile);
  if (asNobody) shareWithEveryone();
  const FolderSnapshot before = snapshotOf(inputFolder());

  const BatchOutcome run =
      runBatchInto(outputFolder(), {firstGood(), hostile, lastGood()}, {}, asNobody);

  ASSERT_FALSE(run.timedOut) << c.title << ": the run did not end";
  EXPECT_EQ(run.exitStatus, 1) << c.title << "\n" << run.err;
  EXPECT_NE(run.err.find("'" + reportedName + "'"), std::string::npos)
      << c.title << ": the report names the file\n"
      << run.err;
  EXPECT_NE(run.err.find(c.reason), std::string::npos)
      << c.title << ": the report gives the reason\n"
      << run.err;
  EXPECT_EQ(run.out, output("first_Extracted.csv") + "\n" + output("last_Extracted.xlsx") + "\n")
      << c.title;
  EXPECT_EQ(entriesOf(outputFolder()),
            (std::vector<std::string>{"first_Extracted.csv", "last_Extracted.xlsx"}))
      << c.title << ": no result and no temporary file for the hostile input";
  EXPECT_EQ(snapshotOf(inputFolder()), before) << c.title << ": an input was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileInput,
    testing::Values(
        HostileCase{"empty file", "Empty.xlsx", [](const std::string& p) { writeFile(p, ""); },
                    "empty"},
        HostileCase{"text file named .xlsx", "Notes.xlsx",
                    [](const std::string& p) { writeFile(p, "just some notes\n"); }, "text file"},
        HostileCase{"truncated zip", "Cut.xlsx", writeTruncatedZip, "damaged"},
        HostileCase{"sheet inflating past the cap", "Bomb.xlsx",
                    [](const std::string& p) { writeZipBomb(p, BombHeaders::ClaimAFewBytes); },
                    "unpacks to more than"},
        HostileCase{"billion laughs", "Laughs.xlsx",
                    packageWithPart("xl/sharedStrings.xml", billionLaughs()), "document type"},
        HostileCase{"column beyond XFD", "Wide.xlsx",
                    package(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"), "XFE1"},
        HostileCase{"row beyond 1048576", "Tall.xlsx",
                    package(R"(<row r="1048577"><c r="XFD1048577"><v>1</v></c></row>)"), "1048577"},
        HostileCase{"sheet listed but missing", "Hole.xlsx",
                    packageWithPart("xl/worksheets/sheet1.xml", ""), "xl/worksheets/sheet1.xml"},
        HostileCase{"encrypted OOXML", "Secret.xlsx", writeEncryptedOoxml, "encrypted"},
        HostileCase{"named pipe", "Pipe.xlsx",
                    [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "not a regular file"},
        HostileCase{"link to a device", "Zeros.csv",
                    [](const std::string& p) { symlink("/dev/zero", p.c_str()); },
                    "not a regular file"},
        HostileCase{"no read permission", "Locked.xlsx",
                    [](const std::string& p) {
                      writeZip(p, ooxmlPackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"));
                      chmod(p.c_str(), 0);
                    },
                    "cannot be read", "", true},
        HostileCase{"10,000-character format code", "LongFormat.xlsx",
                    package(R"(<row r="1"><c r="A1" s="1"><v>1</v></c></row>)", longFormatCode()),
                    "a number format code is 10000 characters long"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return testName(info.param.title); });

// A cell is read whatever its length, but its result cannot hold more than a
// cell may: that one cell is reported, under the file being worked on, and
// the rest of the file's result is saved.
TEST_F(BatchFolders, ACellTooLongForAResultIsReportedAndTheRestIsSaved) {
  const std::string hostile = input("LongCell.xlsx");
  std::string digits;
  while (digits.size() < 40000) digits += "1234567890";
  writeZip(hostile,
           ooxmlPackage(R"(<row r="1"><c r="A1"><v>42</v></c><c r="B1" t="inlineStr"><is><t>)" +
                        digits + "</t></is></c></row>"));
  const FolderSnapshot before = snapshotOf(inputFolder());

  const BatchOutcome run = runBatchInto(outputFolder(), {firstGood(), hostile, lastGood()});

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_NE(run.err.find("LongCell.xlsx"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("limit of 32,767 characters"), std::string::npos) << run.err;
  EXPECT_EQ(entriesOf(outputFolder()),
            (std::vector<std::string>{"LongCell_Extracted.xlsx", "first_Extracted.csv",
                                      "last_Extracted.xlsx"}));
  EXPECT_EQ(snapshotOf(inputFolder()), before);
}

// The command line scans a folder it is given, whatever its name: a folder
// named like a workbook is never opened as one, and its files are processed.
TEST_F(BatchFolders, FolderNamedLikeAWorkbookIsScannedNotOpened) {
  const std::string folder = input("Book.xlsx");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  writeFile(folder + "/inner.csv", "Flat 9B\n");
  const FolderSnapshot before = snapshotOf(inputFolder());

  const BatchOutcome run = runBatchInto(outputFolder(), {firstGood(), folder, lastGood()});

  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err.find("Application Error"), std::string::npos) << run.err;
  EXPECT_EQ(entriesOf(outputFolder()),
            (std::vector<std::string>{"first_Extracted.csv", "inner_Extracted.csv",
                                      "last_Extracted.xlsx"}));
  const std::string result = readFile(output("inner_Extracted.csv"));
  EXPECT_NE(result.find('9'), std::string::npos) << result;
  EXPECT_EQ(result.find("Flat"), std::string::npos) << result;
  EXPECT_EQ(snapshotOf(inputFolder()), before);
}

}  // namespace
}  // namespace gt::hardening
