// While a file is read or its result written, on a worker thread or behind
// the engine's own pump, the job's thread keeps letting the window's events
// run. Here every reading and writing waits until the window's events have
// run several more times since it began: a job that let them run only
// between files would never get past its first file. The window may close at
// any of those moments, which ends the program on the spot: the unfinished
// temporary output is removed first, so no half-written file stays behind.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/Failure.h"
#include "job/ExtractionJob.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/formats/FormatRegistry.h"
#include "spreadsheet/io/UnfinishedOutputs.h"
#include "support/RecordedReports.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedJobWindow.h"
#include "support/TestFolder.h"

namespace gt::hardening {
namespace {

using namespace gt::test;

// More than the events a file sends before its reading begins, each of which
// may let the window's events run once on its way through the job's thread.
constexpr int kRunsWhileHeld = 10;
// Reached only when the window's events stop running: the test then fails
// with the work that starved instead of hanging.
constexpr auto kGiveUpAfter = std::chrono::seconds(60);

// The runs of the window's events as the job's thread lets them happen, and
// the reading and writing that wait for them.
class EventRuns {
 public:
  void ran() {
    {
      const std::lock_guard lock(mutex_);
      ++count_;
    }
    more_.notify_all();
  }

  // Returns once the window's events have run kRunsWhileHeld more times;
  // throws, as a failed reading or writing would, when they stop running.
  void holdWhile(const std::string& work) {
    std::unique_lock lock(mutex_);
    held_.push_back(work);
    ++holding_;
    const int from = count_;
    const bool ran =
        more_.wait_for(lock, kGiveUpAfter, [&] { return count_ >= from + kRunsWhileHeld; });
    --holding_;
    if (!ran) {
      starved_.push_back(work);
      throw Failure("the window's events stopped running while " + work);
    }
  }

  // Whether some reading or writing is waiting for the window's events now.
  bool holding() const {
    const std::lock_guard lock(mutex_);
    return holding_ > 0;
  }

  std::vector<std::string> held() const { return sorted(held_); }
  std::vector<std::string> starved() const { return sorted(starved_); }

 private:
  std::vector<std::string> sorted(const std::vector<std::string>& works) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> copy = works;
    std::sort(copy.begin(), copy.end());
    return copy;
  }

  mutable std::mutex mutex_;
  std::condition_variable more_;
  int count_ = 0;
  int holding_ = 0;
  std::vector<std::string> held_;
  std::vector<std::string> starved_;
};

std::string nameOf(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

// A result written while it is filled, whose last parts wait for the
// window's events.
class HeldStream : public sheet::ResultStream {
 public:
  HeldStream(std::unique_ptr<sheet::ResultStream> stream, EventRuns& runs, std::string work)
      : stream_(std::move(stream)), runs_(runs), work_(std::move(work)) {}

  void sheetBegins(sheet::Sheet& sheet) override { stream_->sheetBegins(sheet); }
  void sheetEnds(sheet::Sheet& sheet) override { stream_->sheetEnds(sheet); }
  std::unique_ptr<sheet::PreparedFile> finish(const sheet::Workbook& book) override {
    runs_.holdWhile(work_);
    return stream_->finish(book);
  }

 private:
  std::unique_ptr<sheet::ResultStream> stream_;
  EventRuns& runs_;
  std::string work_;
};

// The engine's own formats, each reading and writing held until the window's
// events have run.
class HeldFiles : public sheet::WorkbookFiles {
 public:
  explicit HeldFiles(EventRuns& runs) : runs_(runs) {}

  std::unique_ptr<sheet::Workbook> open(const std::string& path) const override {
    runs_.holdWhile("reading " + nameOf(path));
    return standard_->open(path);
  }
  std::unique_ptr<sheet::Workbook> openStreaming(
      const std::string& path, sheet::WorksheetListener& listener) const override {
    runs_.holdWhile("reading " + nameOf(path));
    return standard_->openStreaming(path, listener);
  }
  std::unique_ptr<sheet::PreparedFile> prepare(const sheet::Workbook& book,
                                               const std::string& path) const override {
    runs_.holdWhile("writing " + nameOf(path));
    return standard_->prepare(book, path);
  }
  std::unique_ptr<sheet::ResultStream> streamResult(const std::string& path) const override {
    std::unique_ptr<sheet::ResultStream> stream = standard_->streamResult(path);
    if (!stream) return nullptr;
    return std::make_unique<HeldStream>(std::move(stream), runs_, "writing " + nameOf(path));
  }

 private:
  EventRuns& runs_;
  std::shared_ptr<const sheet::WorkbookFiles> standard_ = sheet::FormatRegistry::standard();
};

// Called by the job's own thread and by its workers.
class HeldEngine : public sheet::ApplicationFactory {
 public:
  explicit HeldEngine(EventRuns& runs) : runs_(runs) {}
  std::unique_ptr<sheet::Application> create() override {
    return std::make_unique<sheet::Application>(std::make_shared<HeldFiles>(runs_));
  }

 private:
  EventRuns& runs_;
};

// Input workbooks, the results' folder and the engine's scratch folder, all
// in one private tree; the job's reading and writing held by its events.
class JobEvents : public testing::Test {
 protected:
  void SetUp() override {
    mkdir(out_.c_str(), 0700);
    mkdir(scratch_.c_str(), 0700);
    temporaryFolder_.emplace("TMPDIR", scratch_);
    window_.folderTextValue = out_;
    window_.onEvents = [this] {
      if (std::this_thread::get_id() != jobThread_) eventsOffTheJobThread_ = true;
      runs_.ran();
    };
  }

  // A workbook of a few rows, as .xlsx or .csv by its name.
  void input(const std::string& name) {
    const std::string path = root_.path(name);
    if (name.ends_with(".csv")) {
      writeFile(path, "Item 1,Shelf B1\r\nItem 2,Shelf B2\r\n");
    } else {
      sheet::Application engine;
      sheet::Workbook& book = engine.add();
      for (int row = 1; row <= 3; ++row) {
        book.sheet(1).setValue(row, 1, "Item " + std::to_string(row));
        book.sheet(1).setValue(row, 2, "Shelf B" + std::to_string(row));
      }
      book.saveAs(path);
    }
    window_.files.push_back(path);
  }

  // Rule 1 into the results' folder, two files at once.
  void runJob(bool combined) {
    window_.option1 = !combined;
    window_.option2 = combined;
    HeldEngine engine(runs_);
    ExtractionJob job(JobServices{window_, dialogs_, reports_, engine, {}});
    JobRequest request = JobRequest::fromWindow(window_, sheet::EarlierFile::Overwrite);
    request.jobs = 2;
    job.run(request);
  }

  TestFolder root_;
  std::string out_ = root_.path("out");
  std::string scratch_ = root_.path("tmp");
  ScriptedJobWindow window_;
  ScriptedDialogs dialogs_;
  RecordedReports reports_;
  EventRuns runs_;
  std::thread::id jobThread_ = std::this_thread::get_id();
  std::atomic<bool> eventsOffTheJobThread_ = false;

 private:
  std::optional<ScopedVariable> temporaryFolder_;
};

// A job whose every reading and writing waits for the window's events, the
// files it reads and what it holds up.
struct HeldJob {
  const char* name;
  const char* what;
  std::vector<std::string> inputs;
  bool combined;
  std::vector<std::string> held;  // sorted
  std::string result;
};

void PrintTo(const HeldJob& job, std::ostream* out) {
  *out << job.what;
}

class HeldJobs : public JobEvents, public testing::WithParamInterface<HeldJob> {};

TEST_P(HeldJobs, EventsRunWhileEveryFileIsReadAndItsResultWritten) {
  const HeldJob& job = GetParam();
  for (const std::string& name : job.inputs) input(name);
  runJob(job.combined);

  ASSERT_EQ(runs_.starved(), std::vector<std::string>{})
      << "the window's events did not run while these were in progress";
  ASSERT_EQ(reports_.reports, std::vector<std::string>{});
  EXPECT_EQ(dialogs_.boxTexts(), std::vector<std::string>{"Done."});
  EXPECT_EQ(runs_.held(), job.held);
  EXPECT_EQ(entriesOf(out_), std::vector<std::string>{job.result});
  EXPECT_FALSE(eventsOffTheJobThread_) << "the window's events ran on another thread";
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, HeldJobs,
    testing::Values(HeldJob{"ResultWrittenWhileItsFileIsRead",
                            "a result written while its file is read",
                            {"Book.xlsx"},
                            false,
                            {"reading Book.xlsx", "writing Book_Extracted.xlsx"},
                            "Book_Extracted.xlsx"},
                    HeldJob{"FileReadWholeResultWrittenAfter",
                            "a file read whole and its result written after",
                            {"Book.csv"},
                            false,
                            {"reading Book.csv", "writing Book_Extracted.csv"},
                            "Book_Extracted.csv"},
                    HeldJob{"CombinedResultOfFilesReadAhead",
                            "files read ahead by workers, the combined result by the job",
                            {"A.xlsx", "B.csv"},
                            true,
                            {"reading A.xlsx", "reading B.csv", "writing combined.xlsx"},
                            "combined.xlsx"}),
    [](const testing::TestParamInfo<HeldJob>& info) { return std::string(info.param.name); });

// The window's close handler in a job: remove what is unfinished, end at once.
[[noreturn]] void closeTheWindow(int exitCode) {
  sheet::removeUnfinishedOutputs();
  std::_Exit(exitCode);
}

TEST_F(JobEvents, ClosingWhileTheResultIsWrittenLeavesNoTemporaryFile) {
  GTEST_FLAG_SET(death_test_style, "fast");
  input("Book.xlsx");
  // The window closes while the file's reading waits for its events, which
  // is after the result's temporary file was made beside the target: the
  // program ends with 0 only if that file stood there then.
  window_.onEvents = [this] {
    if (runs_.holding()) {
      const std::vector<std::string> names = entriesOf(out_);
      const bool resultBegun = std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name.starts_with(".Book_Extracted.xlsx");
      });
      closeTheWindow(resultBegun ? 0 : 1);
    }
    runs_.ran();
  };
  EXPECT_EXIT(runJob(false), testing::ExitedWithCode(0), "");
  EXPECT_EQ(entriesOf(out_), std::vector<std::string>{}) << "neither a result nor a part of one";
  EXPECT_EQ(entriesOf(scratch_), std::vector<std::string>{}) << "no scratch file of the engine";
}

}  // namespace
}  // namespace gt::hardening
