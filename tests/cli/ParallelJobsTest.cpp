// glyphtrawl-batch --jobs N over a mixed folder gives what --jobs 1 gives:
// the same printed result paths in the same order, the same reports on
// standard error (whole, in list order, naming their file) and the same
// result cells, in both modes. The first file listed is the largest, so with
// several workers the files after it are done before it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "spreadsheet/Spreadsheet.h"
#include "support/BatchProgram.h"
#include "support/Fixtures.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"

namespace gt {
namespace {

using namespace gt::test;
namespace fs = std::filesystem;

constexpr int kFailureReported = 1;

std::vector<CellContent> manyRows(int rows) {
  std::vector<CellContent> cells;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= 4; ++column) {
      cells.emplace_back(row, column, "r" + std::to_string(row) + "c" + std::to_string(column));
    }
  }
  return cells;
}

// What one run left: its exit status, both streams and every result file's
// sheets by file name.
struct JobOutcome {
  int exitStatus = -1;
  std::string out;
  std::string err;
  std::map<std::string, std::vector<SheetTexts>> results;
};

class ParallelJobs : public ::testing::Test {
 protected:
  ParallelJobs() {
    in.makeFolder("mixed/one");
    in.makeFolder("mixed/two");
    writeWorkbook(in.path("mixed/Large.xlsx"), {{"Data", manyRows(3000)}});
    writeWorkbook(in.path("mixed/Multi.xlsx"), {{"First", {{1, 1, "f1"}, {2, 3, "x22"}}},
                                                {"Second", {{4, 2, 12.5, "0.00"}}},
                                                {"Empty", {}}});
    writeWorkbook(in.path("mixed/one/Same.xlsx"), {{"Data", {{1, 1, "one-1"}}}});
    writeWorkbook(in.path("mixed/two/Same.xlsx"), {{"Data", {{1, 1, "two-2"}}}});
    for (int book = 1; book <= 6; ++book) {
      const std::string text = "b" + std::to_string(book) + "x" + std::to_string(book * 11);
      writeWorkbook(in.path("mixed/Small" + std::to_string(book) + ".xlsx"),
                    {{"Data", {{1, 1, text}}}});
    }
    writeWorkbook(in.path("Odd.xlsx"), {{"Sheet1", {{1, 1, "od5"}, {2, 2, 3.25, ""}}}});
    sheet::Application engine;
    engine.open(in.path("Odd.xlsx")).saveAs(in.path("mixed/Odd.ods"));
    fs::copy_file(testDataFile("xls/sheets.xls"), in.path("mixed/Legacy.xls"));
    in.writeFile("mixed/Table.csv", "code,amount\nA-17,\"1,250\"\n");
    in.writeFile("mixed/Broken.xlsx", "not a workbook");
  }

  // The largest file first, the folder (which holds it again), a file that
  // is not there, and the csv a second time.
  std::vector<std::string> listed() const {
    return {in.path("mixed/Large.xlsx"), in.path("mixed"), in.path("Missing.xlsx"),
            in.path("mixed/Table.csv")};
  }

  JobOutcome runWith(int jobs, std::vector<std::string> arguments) const {
    const std::string results = out.path("results");
    fs::remove_all(results);
    fs::create_directory(results);
    arguments.insert(arguments.end(),
                     {"--rule", "numbers", "--jobs", std::to_string(jobs), "--out-dir", results});
    const std::vector<std::string> files = listed();
    arguments.insert(arguments.end(), files.begin(), files.end());
    BatchCall call;
    call.arguments = arguments;
    call.workingFolder = in.path();
    const BatchOutcome run = runBatch(call);
    JobOutcome outcome{run.exitStatus, run.out, run.err, {}};
    for (const std::string& name : entriesOf(results)) {
      outcome.results[name] = readWorkbookTexts(results + "/" + name);
    }
    return outcome;
  }

  void expectSameAsSerial(const JobOutcome& serial, int jobs,
                          const std::vector<std::string>& arguments) const {
    SCOPED_TRACE("--jobs " + std::to_string(jobs));
    const JobOutcome parallel = runWith(jobs, arguments);
    EXPECT_EQ(parallel.exitStatus, serial.exitStatus);
    EXPECT_EQ(parallel.out, serial.out);
    EXPECT_EQ(parallel.err, serial.err);
    EXPECT_EQ(parallel.results, serial.results);
  }

  std::string resultPath(const std::string& name) const { return out.path("results/" + name); }

  TestFolder in;
  TestFolder out;
};

// A report names its file in its heading and its reason, line after line.
bool reportsWholeBlock(const std::string& err, const std::string& file, const std::string& reason) {
  return err.find("Application Error (Processing: " + file + ")\nCannot open '" + file +
                  "': " + reason + "\nin ") != std::string::npos;
}

constexpr const char* kNotAWorkbook = "the file is not a workbook (it is a text file)";

TEST_F(ParallelJobs, SeparateFilesComeOutAsTheyDoOneAtATime) {
  const JobOutcome serial = runWith(1, {});
  // The serial run is the reference: it must itself be right.
  ASSERT_EQ(serial.exitStatus, kFailureReported) << serial.err;
  const std::vector<std::string> printed = lines(serial.out);
  ASSERT_EQ(printed.size(), 13U) << serial.out;
  EXPECT_EQ(printed.front(), resultPath("Large_Extracted.xlsx"));
  EXPECT_TRUE(reportsWholeBlock(serial.err, "Broken.xlsx", kNotAWorkbook)) << serial.err;
  EXPECT_TRUE(reportsWholeBlock(serial.err, "Missing.xlsx", "the file does not exist"))
      << serial.err;
  EXPECT_EQ(serial.results.at("Same_Extracted.xlsx"),
            (std::vector<SheetTexts>{{"Data", {{{1, 1}, "1"}}}}));
  EXPECT_EQ(serial.results.at("Same_Extracted (2).xlsx"),
            (std::vector<SheetTexts>{{"Data", {{{1, 1}, "2"}}}}));
  EXPECT_EQ(serial.results.at("Large_Extracted.xlsx").at(0).texts.size(), 12000U);
  EXPECT_EQ(serial.results.size(), 13U);

  for (int jobs : {2, 4}) expectSameAsSerial(serial, jobs, {});
}

TEST_F(ParallelJobs, TheCombinedFileComesOutAsItDoesOneAtATime) {
  // A file that cannot be read keeps the combined result from being saved,
  // so the reports are compared with them and the result without them.
  const JobOutcome serialWithFailures = runWith(1, {"--combined"});
  ASSERT_EQ(serialWithFailures.exitStatus, kFailureReported);
  EXPECT_TRUE(reportsWholeBlock(serialWithFailures.err, "Broken.xlsx", kNotAWorkbook))
      << serialWithFailures.err;
  for (int jobs : {2, 4}) expectSameAsSerial(serialWithFailures, jobs, {"--combined"});

  fs::remove(in.path("mixed/Broken.xlsx"));
  writeWorkbook(in.path("Missing.xlsx"), {{"Data", {{1, 1, "m7"}}}});
  const JobOutcome serial = runWith(1, {"--combined"});
  // The two Same.xlsx sheets clash by name, which is reported, and the
  // combined file is saved all the same.
  ASSERT_EQ(serial.exitStatus, kFailureReported) << serial.err;
  ASSERT_EQ(lines(serial.out), std::vector<std::string>{resultPath("combined.xlsx")});
  const std::vector<SheetTexts>& sheets = serial.results.at("combined.xlsx");
  // Each file's sheets go before the earlier files' sheets: the last file
  // listed comes first, the clashing one under a name of the engine's.
  ASSERT_EQ(sheets.size(), 18U);
  EXPECT_EQ(sheets.front(), (SheetTexts{"Missing_Data", {{{1, 1}, "7"}}}));
  EXPECT_EQ(sheets[1].name.rfind("Sheet", 0), 0U);
  EXPECT_EQ(sheets[1].texts, (CellTexts{{{1, 1}, "2"}}));
  EXPECT_EQ(sheets[2], (SheetTexts{"Same_Data", {{{1, 1}, "1"}}}));
  EXPECT_EQ(sheets.back().name, "Large_Data");
  EXPECT_EQ(sheets.back().texts.size(), 12000U);
  for (int jobs : {2, 4}) expectSameAsSerial(serial, jobs, {"--combined"});
}

}  // namespace
}  // namespace gt
