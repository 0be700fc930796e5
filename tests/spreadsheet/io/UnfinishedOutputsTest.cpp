// A program that must end at once removes the files it is writing. What a
// worker makes or opens after that moment must not bring a file back: the
// clean-up is the last thing that happens to the folder.

#include "spreadsheet/io/UnfinishedOutputs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Failure.h"
#include "spreadsheet/io/TempFile.h"
#include "support/TestFolder.h"

namespace gt::sheet {
namespace {

bool folderIsEmpty(const std::string& folder) {
  return std::filesystem::is_empty(folder);
}

// The clean-up marks the process as ending, so each case runs in a child.
TEST(UnfinishedOutputsDeathTest, AfterTheCleanUpNoFileComesBack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TestFolder folder;
  const std::string target = folder.path("Result.xlsx");
  EXPECT_EXIT(
      {
        TempFileBeside before(target, "Cannot save: ");
        removeUnfinishedOutputs();
        // The writer of a file made before the clean-up opens it after.
        const bool reopened = openForWriting(before.path()) != nullptr;
        bool refused = false;
        try {
          TempFileBeside after(target, "Cannot save: ");
        } catch (const Failure&) {
          refused = true;
        }
        std::_Exit(!reopened && refused && folderIsEmpty(folder.path()) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(folderIsEmpty(folder.path()));
}

// Writers open paths nobody registered as they always did.
TEST(UnfinishedOutputs, AnUnregisteredPathIsMadeAndARegisteredOneOnlyOpened) {
  test::TestFolder folder;
  const std::string plain = folder.path("plain.csv");
  std::FILE* file = openForWriting(plain);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(std::filesystem::exists(plain));

  const std::string gone = folder.path("gone.xlsx");
  {
    UnfinishedOutput registered(gone);
    EXPECT_EQ(openForWriting(gone), nullptr) << "a registered file that is gone is not made";
  }
  EXPECT_FALSE(std::filesystem::exists(gone));
}

}  // namespace
}  // namespace gt::sheet
