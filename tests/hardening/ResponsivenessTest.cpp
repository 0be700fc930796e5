// A job over a 100,000-row workbook lets the window's events run at least
// every 50 ms from the click to the end, opening and saving included. The
// window may close at any of those moments, which ends the program on the
// spot: the unfinished temporary output is removed first, so no half-written
// file stays behind.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FolderSnapshot.h"
#include "job/ExtractionJob.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/io/UnfinishedOutputs.h"
#include "support/RecordedReports.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedJobWindow.h"
#include "support/TestFolder.h"

namespace gt::hardening {
namespace {

using namespace gt::test;

using Clock = std::chrono::steady_clock;

constexpr int kRows = 100000;
constexpr auto kLongestPause = std::chrono::milliseconds(50);

// A workbook of 100,000 rows, its result and the engine's scratch folder,
// all in one private tree.
class TallJob : public testing::Test {
 protected:
  void SetUp() override {
    mkdir(out_.c_str(), 0700);
    mkdir(scratch_.c_str(), 0700);
    sheet::Application engine;
    sheet::Workbook& book = engine.add();
    sheet::Sheet& sheet = book.sheet(1);
    for (int row = 1; row <= kRows; ++row) {
      sheet.setValue(row, 1, "Item " + std::to_string(row));
      sheet.setValue(row, 2, "Shelf B" + std::to_string(row % 97));
    }
    book.saveAs(tall_);
    temporaryFolder_.emplace("TMPDIR", scratch_);
    // One file, separate results into a folder, rule 1.
    window_.files = {tall_};
    window_.folderTextValue = out_;
  }

  void runJob() {
    sheet::EngineFactory engine;
    ExtractionJob job(JobServices{window_, dialogs_, reports_, engine, {}});
    job.run(JobRequest::fromWindow(window_, sheet::EarlierFile::Overwrite));
  }

  TestFolder root_;
  std::string tall_ = root_.path("Tall.xlsx");
  std::string out_ = root_.path("out");
  std::string scratch_ = root_.path("tmp");
  ScriptedJobWindow window_;
  ScriptedDialogs dialogs_;
  RecordedReports reports_;

 private:
  std::optional<ScopedVariable> temporaryFolder_;
};

TEST_F(TallJob, EventsRunAtLeastEvery50ms) {
  std::vector<Clock::time_point> pumps;
  window_.onEvents = [&] { pumps.push_back(Clock::now()); };
  const Clock::time_point start = Clock::now();
  runJob();
  const Clock::time_point end = Clock::now();

  ASSERT_TRUE(reports_.reports.empty()) << reports_.reports.front();
  EXPECT_EQ(dialogs_.boxTexts(), std::vector<std::string>{"Done."});
  EXPECT_EQ(entriesOf(out_), std::vector<std::string>{"Tall_Extracted.xlsx"});
  std::vector<Clock::time_point> moments = {start};
  moments.insert(moments.end(), pumps.begin(), pumps.end());
  moments.push_back(end);
  auto longest = std::chrono::milliseconds(0);
  std::size_t where = 0;
  for (std::size_t i = 1; i < moments.size(); ++i) {
    const auto pause =
        std::chrono::duration_cast<std::chrono::milliseconds>(moments[i] - moments[i - 1]);
    if (pause > longest) {
      longest = pause;
      where = i;
    }
  }
  EXPECT_LT(longest, kLongestPause)
      << "the longest stretch without events, " << longest.count() << " ms, ended at moment "
      << where << " of " << moments.size() << " (0 is the click, the last the job's end)";
}

// The window's close handler in a job: remove what is unfinished, end at once.
[[noreturn]] void closeTheWindow() {
  sheet::removeUnfinishedOutputs();
  std::_Exit(0);
}

TEST_F(TallJob, ClosingWhileTheResultIsWrittenLeavesNoTemporaryFile) {
  GTEST_FLAG_SET(death_test_style, "fast");
  // The save has begun when its temporary file stands beside the target.
  window_.onEvents = [this] {
    for (const std::string& name : entriesOf(out_)) {
      if (name.starts_with(".Tall_Extracted.xlsx")) closeTheWindow();
    }
  };
  EXPECT_EXIT(runJob(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(entriesOf(out_), std::vector<std::string>{}) << "neither a result nor a part of one";
  EXPECT_EQ(entriesOf(scratch_), std::vector<std::string>{}) << "no scratch file of the engine";
}

}  // namespace
}  // namespace gt::hardening
