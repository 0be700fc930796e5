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
#include <string>
#include <vector>

#include "FolderSnapshot.h"
#include "core/Dialogs.h"
#include "core/ReportSink.h"
#include "core/TempDir.h"
#include "job/ExtractionJob.h"
#include "job/JobWindow.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/io/UnfinishedOutputs.h"

namespace gt::hardening {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 100000;
constexpr auto kLongestPause = std::chrono::milliseconds(50);

// The window of the job: one file, separate results into a folder, rule 1.
// Notes each moment the job lets events run and runs onEvents then.
class PumpRecordingWindow : public JobWindow {
 public:
  PumpRecordingWindow(std::string file, std::string outputFolder)
      : file_(std::move(file)), out_(std::move(outputFolder)) {}

  void setProgressText(const std::string&) override {}
  void refresh() override {}
  void processEvents() override {
    pumps.push_back(Clock::now());
    if (onEvents) onEvents();
  }
  int ruleIndex() const override { return 1; }
  int ruleCount() const override { return 11; }
  bool isSelected(JobOption option) const override {
    return option == JobOption::SeparateFiles || option == JobOption::IntoFolder;
  }
  std::string folderText() const override { return out_; }
  void showRuleIndex(int) override {}
  void showSelected(JobOption, bool) override {}
  void showFolderText(const std::string&) override {}
  void enableFolderBox(bool) override {}
  int fileCount() const override { return 1; }
  std::string fileText(int) const override { return file_; }
  void setProgressValue(int) override {}
  void setBusy(bool) override {}

  std::vector<Clock::time_point> pumps;
  std::function<void()> onEvents;

 private:
  std::string file_;
  std::string out_;
};

class SilentDialogs : public Dialogs {
 public:
  Answer messageBox(const std::string& text, Buttons buttons, Icon, const std::string&) override {
    messages.push_back(text);
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
  }
  std::optional<std::string> inputBox(const std::string&, const std::string&,
                                      const std::string&) override {
    return std::nullopt;
  }
  std::vector<std::string> messages;
};

class RecordedReports : public ReportSink {
 public:
  void showReport(const std::string& message) override { reports.push_back(message); }
  std::vector<std::string> reports;
};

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
    if (const char* old = std::getenv("TMPDIR")) oldTemporaryFolder_ = old;
    setenv("TMPDIR", scratch_.c_str(), 1);
  }
  void TearDown() override {
    if (oldTemporaryFolder_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", oldTemporaryFolder_.c_str(), 1);
    }
  }

  void runJob() {
    sheet::EngineFactory engine;
    ExtractionJob job(JobServices{window_, dialogs_, reports_, engine, {}});
    job.run(JobRequest::fromWindow(window_, sheet::EarlierFile::Overwrite));
  }

  TempDir root_{"glyphtrawl-responsive"};
  std::string tall_ = root_.file("Tall.xlsx");
  std::string out_ = root_.file("out");
  std::string scratch_ = root_.file("tmp");
  PumpRecordingWindow window_{tall_, out_};
  SilentDialogs dialogs_;
  RecordedReports reports_;

 private:
  std::string oldTemporaryFolder_;
};

TEST_F(TallJob, EventsRunAtLeastEvery50ms) {
  const Clock::time_point start = Clock::now();
  runJob();
  const Clock::time_point end = Clock::now();

  ASSERT_TRUE(reports_.reports.empty()) << reports_.reports.front();
  EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"Done."});
  EXPECT_EQ(entriesOf(out_), std::vector<std::string>{"Tall_Extracted.xlsx"});
  std::vector<Clock::time_point> moments = {start};
  moments.insert(moments.end(), window_.pumps.begin(), window_.pumps.end());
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
