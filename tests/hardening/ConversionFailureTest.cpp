// A legacy workbook of a variant the BIFF reader leaves to LibreOffice (an
// Excel 4.0 workbook) needs LibreOffice to be read. When LibreOffice is
// missing, hangs, fails or produces nothing, the file is reported by name
// with a reason that says which, the run goes on with the other files, and
// nothing that the converter started is left running. Results, OpenDocument
// ones too, are written without it whatever state it is in.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <string>

#include "FolderSnapshot.h"
#include "HardeningFixture.h"
#include "support/TestNames.h"
#include "support/ZipPackages.h"

namespace gt::hardening {
namespace {

using namespace gt::test;

struct ConverterCase {
  std::string title;
  // The fake program's shell script body; "$PIDS" names a file where it notes
  // the processes it starts. Empty: no program at all.
  std::string script;
  std::string reason;  // reading a legacy file
};

// An Excel 4.0 workbook: a bare record stream whose BOF opens a bundle of
// sheets, and its EOF.
void writeLegacyWorkbook(const std::string& path) {
  writeFile(path, std::string("\x09\x04\x06\x00\x00\x00\x00\x01\x00\x00\x0A\x00\x00\x00", 14));
}

// A killed process whose parent has not collected it yet is a zombie: it
// runs no more.
bool isRunning(int pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (stat.empty() || close == std::string::npos || close + 2 >= stat.size()) return false;
  const char state = stat[close + 2];
  return state != 'Z' && state != 'X';
}

bool anyStillRunning(const std::string& pidFile) {
  const std::string pids = readFile(pidFile);
  std::size_t at = 0;
  while (at < pids.size()) {
    const std::size_t end = pids.find('\n', at);
    const int pid = std::stoi(pids.substr(at, end - at));
    if (isRunning(pid)) return true;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

// An OpenDocument spreadsheet is read without LibreOffice; its result, an
// .ods file too, is written without it.
void writeOpenDocumentWorkbook(const std::string& path) {
  writeOds(path,
           odsContent(R"(<table:table table:name="Stock"><table:table-row>)"
                      R"(<table:table-cell office:value-type="string"><text:p>Bin 42</text:p>)"
                      R"(</table:table-cell></table:table-row></table:table>)"));
}

class ConverterFailure : public BatchFolders, public testing::WithParamInterface<ConverterCase> {
 protected:
  // The environment that points the program at the case's converter.
  std::map<std::string, std::string> converterEnvironment() const {
    const ConverterCase& c = GetParam();
    const std::string program = root().path("fake-soffice");
    if (!c.script.empty()) {
      writeFile(program, "#!/bin/sh\nPIDS='" + pidFile() + "'\necho $$ >> \"$PIDS\"\n" + c.script);
      chmod(program.c_str(), 0755);
    }
    return {{"GLYPHTRAWL_SOFFICE", c.script.empty() ? "/nonexistent/soffice" : program},
            {"GLYPHTRAWL_SOFFICE_TIMEOUT", "2"}};
  }
  std::string pidFile() const { return root().path("pids"); }

  // A run over the good files and this one, made by write, with the case's
  // converter: it ended, reported the file, saved the other two results and
  // nothing else, changed no input, and left no converter running.
  void expectRunReporting(const std::string& fileName, void (*write)(const std::string&),
                          const std::string& report) {
    const std::string file = input(fileName);
    write(file);
    const auto environment = converterEnvironment();
    const FolderSnapshot inputsBefore = snapshotOf(inputFolder());
    const BatchOutcome run =
        runBatchInto(outputFolder(), {firstGood(), file, lastGood()}, environment);
    const ConverterCase& c = GetParam();
    ASSERT_FALSE(run.timedOut) << c.title;
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_NE(run.err.find(report), std::string::npos) << c.title << "\n" << run.err;
    EXPECT_EQ(entriesOf(outputFolder()),
              (std::vector<std::string>{"first_Extracted.csv", "last_Extracted.xlsx"}))
        << "no result and no temporary file for the failed one";
    EXPECT_EQ(snapshotOf(inputFolder()), inputsBefore);
    if (!c.script.empty()) {
      EXPECT_FALSE(anyStillRunning(pidFile())) << c.title << ": the converter outlived the run";
    }
  }
};

TEST_P(ConverterFailure, ReadingIsReportedAndTheRunGoesOn) {
  expectRunReporting("Legacy.xls", writeLegacyWorkbook,
                     "Cannot open 'Legacy.xls': " + GetParam().reason);
}

TEST_P(ConverterFailure, OpenDocumentResultsNeedNoConverter) {
  const std::string document = input("Stock.ods");
  writeOpenDocumentWorkbook(document);
  const auto environment = converterEnvironment();
  const FolderSnapshot before = snapshotOf(inputFolder());

  const BatchOutcome run =
      runBatchInto(outputFolder(), {firstGood(), document, lastGood()}, environment);

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(entriesOf(outputFolder()),
            (std::vector<std::string>{"Stock_Extracted.ods", "first_Extracted.csv",
                                      "last_Extracted.xlsx"}));
  EXPECT_EQ(snapshotOf(inputFolder()), before);
  EXPECT_EQ(readFile(pidFile()), "") << "the converter was started";
}

INSTANTIATE_TEST_SUITE_P(
    Converters, ConverterFailure,
    testing::Values(
        ConverterCase{"missing", "", "LibreOffice is needed to read this format"},
        // The fake starts a child of its own that hangs as well: the time
        // limit ends them both.
        ConverterCase{"hanging", "sleep 300 &\necho $! >> \"$PIDS\"\nwait\n",
                      "LibreOffice did not finish converting it within 2 seconds"},
        ConverterCase{"failing", "echo 'Error: source file could not be loaded'\nexit 3\n",
                      "LibreOffice failed to convert it (exit status 3); it said: Error: source "
                      "file could not be loaded"},
        ConverterCase{"producing nothing", "exit 0\n", "LibreOffice could not convert it"}),
    [](const auto& info) { return testName(info.param.title); });

}  // namespace
}  // namespace gt::hardening
