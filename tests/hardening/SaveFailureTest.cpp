// Saving where it cannot succeed: a folder that takes no new file, a full
// disk, an output path that is a folder. The save fails with a report naming
// the file and the reason, an older file of that name is left exactly as it
// was, and no temporary file stays behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <tuple>

#include "FolderSnapshot.h"
#include "HardeningFixture.h"
#include "ScratchMount.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::hardening {
namespace {

using namespace gt::test;

enum class Obstacle { ReadOnlyFolder, FullDisk, OutputIsFolder };

std::string nameOf(Obstacle obstacle) {
  switch (obstacle) {
    case Obstacle::ReadOnlyFolder:
      return "ReadOnlyFolder";
    case Obstacle::FullDisk:
      return "FullDisk";
    case Obstacle::OutputIsFolder:
      return "OutputIsFolder";
  }
  return {};
}

// Puts the obstacle in the way of saving `target` in `folder`. Returns an
// empty text when it is in place, else why this machine cannot build it.
class SaveObstacle {
 public:
  SaveObstacle(Obstacle obstacle, const std::string& folder, const std::string& target)
      : obstacle_(obstacle), folder_(folder), target_(target) {}

  // oldContent: what an older output file at target holds ("" for none).
  std::string build(const std::string& oldContent) {
    if (obstacle_ == Obstacle::OutputIsFolder) {
      mkdir(target_.c_str(), 0755);
      writeFile(target_ + "/kept.txt", "a file of the user's");
      return {};
    }
    if (obstacle_ == Obstacle::ReadOnlyFolder && geteuid() != 0) {
      if (!oldContent.empty()) writeFile(target_, oldContent);
      chmod(folder_.c_str(), 0555);
      return {};
    }
    mount_ = std::make_unique<ScratchMount>(folder_, 64 * 1024);
    if (!mount_->mounted()) return mount_->problem();
    if (!oldContent.empty()) writeFile(target_, oldContent);
    if (obstacle_ == Obstacle::FullDisk) {
      mount_->fillUp();
    } else if (!mount_->remountReadOnly()) {
      return "the tmpfs cannot be made read-only";
    }
    return {};
  }

  ~SaveObstacle() { chmod(folder_.c_str(), 0755); }

 private:
  Obstacle obstacle_;
  std::string folder_;
  std::string target_;
  std::unique_ptr<ScratchMount> mount_;
};

void fillWorkbook(sheet::Workbook& book) {
  for (int row = 1; row <= 2000; ++row) {
    book.sheet(1).setValue(row, 1, "Row " + std::to_string(row) + " of the new result");
  }
}

class EngineSave : public testing::TestWithParam<std::tuple<Obstacle, std::string>> {};

TEST_P(EngineSave, FailsLeavingTheOldFileAndNoTemporaryFile) {
  const auto [obstacle, extension] = GetParam();
  const TestFolder root;
  const std::string folder = root.path("out");
  mkdir(folder.c_str(), 0755);
  const std::string fileName = "Result." + extension;
  const std::string target = folder + "/" + fileName;
  SaveObstacle blocker(obstacle, folder, target);
  const std::string problem = blocker.build("the old result");
  if (!problem.empty()) GTEST_SKIP() << problem;
  const FolderSnapshot before = snapshotOf(folder);

  sheet::Application engine;
  sheet::Workbook& book = engine.add();
  fillWorkbook(book);
  try {
    book.saveAs(target);
    FAIL() << "the save succeeded";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("Cannot save '" + fileName + "'"), std::string::npos)
        << failure.what();
  }
  EXPECT_EQ(snapshotOf(folder), before) << "the old file stays and nothing is added";
}

INSTANTIATE_TEST_SUITE_P(Obstacles, EngineSave,
                         testing::Combine(testing::Values(Obstacle::ReadOnlyFolder,
                                                          Obstacle::FullDisk,
                                                          Obstacle::OutputIsFolder),
                                          testing::Values("xlsx", "csv")),
                         [](const auto& info) {
                           return nameOf(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                         });

class BatchSave : public BatchFolders, public testing::WithParamInterface<Obstacle> {};

// Both results of the run meet the obstacle; each is reported, the run ends
// with exit status 1 and the inputs are untouched. A folder that takes no
// file at all is found before any file is read: a usage error naming it.
TEST_P(BatchSave, ReportsEveryUnsavedResult) {
  const Obstacle obstacle = GetParam();
  const std::string folder = root().path("blocked");
  mkdir(folder.c_str(), 0755);
  SaveObstacle first(obstacle, folder, folder + "/first_Extracted.csv");
  SaveObstacle last(obstacle, folder, folder + "/last_Extracted.xlsx");
  // An older result survives the whole job: nothing is deleted before its
  // replacement exists.
  const std::string oldResult = "old result";
  std::string problem = obstacle == Obstacle::OutputIsFolder ? last.build("") : "";
  if (problem.empty()) problem = first.build(oldResult);
  if (!problem.empty()) GTEST_SKIP() << problem;
  const FolderSnapshot inputsBefore = snapshotOf(inputFolder());
  const FolderSnapshot outputsBefore = snapshotOf(folder);

  const BatchOutcome run = runBatchInto(folder, {firstGood(), lastGood()});

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.out, "") << "nothing was saved";
  if (obstacle == Obstacle::ReadOnlyFolder) {
    EXPECT_EQ(run.exitStatus, 2) << run.err;
    EXPECT_EQ(run.err, "glyphtrawl-batch: the output folder '" + folder +
                           "' cannot be written to (Read-only file system)\n");
  } else {
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    for (const std::string name : {"first_Extracted.csv", "last_Extracted.xlsx"}) {
      EXPECT_NE(run.err.find("Cannot save '" + name + "'"), std::string::npos) << run.err;
    }
  }
  EXPECT_EQ(snapshotOf(folder), outputsBefore) << "no temporary file is left";
  EXPECT_EQ(snapshotOf(inputFolder()), inputsBefore);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, BatchSave,
                         testing::Values(Obstacle::ReadOnlyFolder, Obstacle::FullDisk,
                                         Obstacle::OutputIsFolder),
                         [](const auto& info) { return nameOf(info.param); });

// An older output that is a link to some other file of the user's: the job
// replaces the link with its result and the file it pointed to stays as it
// was.
TEST_F(BatchFolders, OutputLinkedToAnotherFileLeavesThatFileAlone) {
  const std::string precious = input("precious.txt");
  writeFile(precious, "not a result");
  ASSERT_EQ(symlink(precious.c_str(), output("first_Extracted.csv").c_str()), 0);
  const FolderSnapshot before = snapshotOf(inputFolder());

  const BatchOutcome run = runBatchInto(outputFolder(), {firstGood(), lastGood()});

  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(snapshotOf(inputFolder()), before);
  struct stat result {};
  ASSERT_EQ(lstat(output("first_Extracted.csv").c_str(), &result), 0);
  EXPECT_TRUE(S_ISREG(result.st_mode)) << "the link was replaced by the result";
}

}  // namespace
}  // namespace gt::hardening
