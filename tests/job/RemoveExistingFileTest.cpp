#include "job/RemoveExistingFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "JobTestSupport.h"

namespace gt {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(RemoveExistingFile, DeletesPlainAndReadOnlyFilesAndLetsEventsRunFirst) {
  TemporaryFolder folder;
  const fs::path plain = folder.path() / "plain.xlsx";
  const fs::path readOnly = folder.path() / "readonly.xlsx";
  std::ofstream(plain) << "x";
  std::ofstream(readOnly) << "x";
  ::chmod(readOnly.c_str(), 0444);
  int eventRuns = 0;
  removeExistingFile(plain.string(), [&] { ++eventRuns; });
  removeExistingFile(readOnly.string(), [&] { ++eventRuns; });
  EXPECT_FALSE(fs::exists(plain));
  EXPECT_FALSE(fs::exists(readOnly));
  EXPECT_EQ(eventRuns, 2);
}

TEST(RemoveExistingFile, FileInAReadOnlyFolderGoesAndTheFolderKeepsItsRights) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser ignores write rights";
  TemporaryFolder folder;
  const fs::path locked = folder.path() / "locked";
  fs::create_directory(locked);
  const fs::path file = locked / "old.xlsx";
  std::ofstream(file) << "x";
  ::chmod(locked.c_str(), 0555);
  removeExistingFile(file.string(), {});
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(modeOf(locked), 0555U);
}

TEST(RemoveExistingFile, MissingFileAndEmptyPathAreQuiet) {
  TemporaryFolder folder;
  const fs::path missing = folder.path() / "missing.xlsx";
  removeExistingFile(missing.string(), {});
  removeExistingFile("", {});
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace gt
