// A glyphtrawl-batch run stopped in the middle of writing a result: by
// SIGINT (Ctrl-C), SIGTERM (kill, time limits) or SIGHUP (its terminal
// closed) it removes its temporary file, keeps the results it saved and any
// earlier result, says it was stopped, and ends as the signal ends a program;
// after SIGKILL the next run into the folder removes what the killed one left,
// and nothing of anyone else's.
//
// The run is held in the middle deterministically: its standard output is a
// full pipe, so it waits printing its first result's path while its second
// worker has written the second result into a temporary file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "HardeningFixture.h"
#include "spreadsheet/io/OwnTempFiles.h"
#include "support/TestFolder.h"

namespace gt::hardening {
namespace {

using namespace gt::test;

constexpr auto kLimit = std::chrono::seconds(60);

bool isTemporary(const std::string& name) {
  return name.starts_with(".") && name.find(".glyphtrawl-") != std::string::npos;
}

bool holdsTemporaryFile(const std::string& folder) {
  const std::vector<std::string> names = entriesOf(folder);
  return std::any_of(names.begin(), names.end(), isTemporary);
}

// Waits until the run waits printing its first result's path (write, 1, on
// descriptor 1), its second result in a temporary file.
bool waitUntilHeld(const StartedBatch& run, const std::string& folder) {
  const std::string call = "/proc/" + std::to_string(run.pid()) + "/syscall";
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (readFile(call).starts_with("1 0x1 ") && holdsTemporaryFile(folder)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

class StoppedRun : public BatchFolders {
 protected:
  StoppedRun() { writeFile(output("last_Extracted.xlsx"), "the earlier result"); }

  // Starts a run over first.csv and last.xlsx, and waits until it is held.
  std::unique_ptr<StartedBatch> startHeldRun() const {
    auto run = std::make_unique<StartedBatch>(
        std::vector<std::string>{"--rule", "numbers", "--jobs", "2", "--out-dir", outputFolder(),
                                 firstGood(), lastGood()},
        true);
    run->finishInput("");
    EXPECT_TRUE(waitUntilHeld(*run, outputFolder())) << "the run was never held";
    return run;
  }
};

class StoppedBySignal : public StoppedRun, public testing::WithParamInterface<int> {};

TEST_P(StoppedBySignal, RemovesItsTemporaryFileAndEndsByTheSignal) {
  const int signal = GetParam();
  auto run = startHeldRun();
  kill(run->pid(), signal);
  const StartedBatch::Ending ending = run->wait(kLimit);

  ASSERT_FALSE(ending.timedOut);
  EXPECT_EQ(ending.signal, signal) << "exit status " << ending.exitStatus << "\n" << ending.err;
  EXPECT_NE(ending.err.find(std::string("stopped by SIG") + sigabbrev_np(signal)),
            std::string::npos)
      << ending.err;
  const std::vector<std::string> kept = {"first_Extracted.csv", "last_Extracted.xlsx"};
  EXPECT_EQ(entriesOf(outputFolder()), kept) << "no temporary file stays";
  EXPECT_EQ(readFile(output("last_Extracted.xlsx")), "the earlier result");
  EXPECT_EQ(readFile(output("first_Extracted.csv")), ",\n12,450\n") << "the result saved before";
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedBySignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A killed run cannot clean up: the next run into the folder removes what it
// left, but not a temporary file of a run still going, nor a user's file
// that merely looks alike.
TEST_F(StoppedRun, NextRunRemovesWhatAKilledRunLeft) {
  auto run = startHeldRun();
  kill(run->pid(), SIGKILL);
  EXPECT_EQ(run->wait(kLimit).signal, SIGKILL);
  std::vector<std::string> left;
  for (const std::string& name : entriesOf(outputFolder())) {
    if (isTemporary(name)) left.push_back(name);
  }
  ASSERT_EQ(left.size(), 1U) << "the killed run leaves its temporary file";

  // This test process is still running: its temporary file stays.
  std::string running = sheet::tempFilePatternBeside(output("other.xlsx"));
  running.replace(running.size() - 6, 6, "abc123");
  writeFile(running, "a result being written");
  const std::vector<std::string> usersOwn = {".last_Extracted.xlsx.glyphtrawl-backup",
                                             ".notes.glyphtrawl-1-2-3", "last.glyphtrawl-9"};
  for (const std::string& name : usersOwn) writeFile(output(name), "a user's file");

  const BatchOutcome next = runBatchInto(outputFolder(), {lastGood()});
  ASSERT_EQ(next.exitStatus, 0) << next.err;

  std::vector<std::string> expected = {"first_Extracted.csv", "last_Extracted.xlsx",
                                       running.substr(running.find_last_of('/') + 1)};
  expected.insert(expected.end(), usersOwn.begin(), usersOwn.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entriesOf(outputFolder()), expected);
  EXPECT_NE(readFile(output("last_Extracted.xlsx")), "the earlier result");
}

}  // namespace
}  // namespace gt::hardening
