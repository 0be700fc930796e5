// How the job works through many files: captions in order and seldom
// repainted, and no more files and results held than the threads have in hand.

#include "job/ExtractionJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobFixture.h"

namespace gt {
namespace {

using namespace gt::job_test;

// A window that notes when the bar is repainted at once.
class RepaintTimingWindow : public ScriptedJobWindow {
 public:
  void refresh() override { repaints.push_back(std::chrono::steady_clock::now()); }
  std::vector<std::chrono::steady_clock::time_point> repaints;
};

// Small files come faster than the eye follows: every file's caption is still
// set, in list order, but the bar is repainted at once at most every 50 ms
// (the window's next events paint it otherwise), or the window's thread would
// spend more on repainting than the workers on the files.
TEST(JobCaptions, ManySmallFilesKeepTheirCaptionsInOrderAndRepaintAtMostEvery50ms) {
  TestFolder in;
  TestFolder out;
  RepaintTimingWindow window;
  window.folderTextValue = out.path();
  std::vector<std::string> expected;
  for (int file = 0; file < 40; ++file) {
    const std::string name = "F" + std::to_string(100 + file) + ".xlsx";
    window.files.push_back(in.path(name));
    writeWorkbook(window.files.back(), {{"Data", {{1, 1, "x" + std::to_string(file)}}}});
    expected.push_back("Processing: " + name);
  }
  expected.push_back("Progress Bar");
  ScriptedDialogs dialogs;
  RecordedReports reports;
  sheet::EngineFactory engine;
  ExtractionJob job(JobServices{window, dialogs, reports, engine, {}});
  job.run(JobRequest::fromWindow(window, sheet::EarlierFile::Overwrite));

  EXPECT_TRUE(reports.reports.empty());
  std::vector<std::string> captions;
  for (const std::string& text : window.progressTexts) {
    if (captions.empty() || captions.back() != text) captions.push_back(text);
  }
  EXPECT_EQ(captions, expected);
  for (std::size_t i = 1; i < window.repaints.size(); ++i) {
    EXPECT_GE(window.repaints[i] - window.repaints[i - 1], std::chrono::milliseconds(50))
        << "repaint " << i << " of " << window.repaints.size();
  }
}

class FilesAtOnce : public Job, public ::testing::WithParamInterface<int> {};

// A long list must not pile up workbooks: each file is read in an
// application of its own, which holds no more than the file and its result
// and goes once they are done with, and no more files are in hand at once
// than the job works on. The job's own application stays throughout.
TEST_P(FilesAtOnce, SeparateFilesHoldNoMoreThanTheFilesInHandAndTheirResults) {
  const int jobs = GetParam();
  for (const char* name : {"A.xlsx", "B.xlsx", "C.xlsx", "D.xlsx", "E.xlsx"}) {
    window.files.push_back(input(name, {{1, 1, "x9"}}));
  }
  start(sheet::EarlierFile::Overwrite, jobs);
  const Census& census = factory.census;
  EXPECT_LE(census.mostApplications, jobs + 1);
  EXPECT_EQ(census.mostWorkbooksInOne, 2) << "a file and its result";
  EXPECT_EQ(census.applications, 0);
  ASSERT_EQ(saved.size(), 5U);
  EXPECT_EQ(readWorkbookTexts(out.path("E_Extracted.xlsx")), dataSheetWithA1("9"));
  EXPECT_TRUE(reports.reports.empty());
}

// The combined result is the only workbook of the job's own application:
// every source is read in an application of its own and let go with it.
TEST_P(FilesAtOnce, CombinedFileKeepsItsResultWhileSourcesAreLetGo) {
  const int jobs = GetParam();
  window.option1 = false;
  window.option2 = true;
  window.files = {input("A.xlsx", {{1, 1, "a1"}}), input("B.xlsx", {{2, 2, "b2"}}),
                  input("C.xlsx", {{3, 3, "c3"}}), input("D.xlsx", {{4, 4, "d4"}})};
  start(sheet::EarlierFile::Overwrite, jobs);
  const Census& census = factory.census;
  EXPECT_LE(census.mostApplications, jobs + 1);
  EXPECT_EQ(census.mostWorkbooksInOne, 1);
  EXPECT_EQ(census.applications, 0);
  EXPECT_EQ(readWorkbookTexts(out.path("combined.xlsx")),
            (std::vector<SheetTexts>{{"D_Data", textsOf({{4, 4, "4"}})},
                                     {"C_Data", textsOf({{3, 3, "3"}})},
                                     {"B_Data", textsOf({{2, 2, "2"}})},
                                     {"A_Data", textsOf({{1, 1, "1"}})}}));
  EXPECT_TRUE(reports.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Jobs, FilesAtOnce, ::testing::Values(1, 2),
                         [](const auto& info) { return "Jobs" + std::to_string(info.param); });

}  // namespace
}  // namespace gt
