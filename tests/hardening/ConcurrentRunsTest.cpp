// Two glyphtrawl-batch runs at once into one output folder, each with a
// Book.xlsx of its own (as a second job started by hand, or GNU parallel with
// one output folder, gives): both results are kept, under the distinct paths
// the two runs printed, each holding its own input's cells, and nothing but
// results is left in the folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <set>
#include <string>

#include "HardeningFixture.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"

namespace gt::hardening {
namespace {

using namespace gt::test;

constexpr int kPairs = 12;
constexpr auto kLimit = std::chrono::seconds(60);

// Every text of every sheet of a result, joined.
std::string allTexts(const std::string& path) {
  std::string joined;
  for (const SheetTexts& sheet : readWorkbookTexts(path)) {
    for (const auto& [address, text] : sheet.texts) joined += text + ";";
  }
  return joined;
}

struct Pair {
  TestFolder root;
  std::string out = root.path("out");
  std::string first = root.path("first/Book.xlsx");
  std::string second = root.path("second/Book.xlsx");

  explicit Pair(int number) {
    for (const char* folder : {"out", "first", "second"}) root.makeFolder(folder);
    writeWorkbook(first, {{"Data", {{1, 1, firstDigits(number)}}}});
    writeWorkbook(second, {{"Data", {{1, 1, secondDigits(number)}}}});
  }
  static std::string firstDigits(int number) { return "111" + std::to_string(number); }
  static std::string secondDigits(int number) { return "222" + std::to_string(number); }
};

// Both runs are started and wait for their lists of files before either is
// given its list, so that each runs while the other does. With an earlier
// result in the folder, the first to finish replaces it, the other finds a
// new file there and takes the next name. Without one, whichever run comes
// first takes the name.
TEST(ConcurrentRuns, KeepBothResultsUnderThePathsTheyPrint) {
  for (int number = 0; number < kPairs; ++number) {
    SCOPED_TRACE("pair " + std::to_string(number));
    const Pair pair(number);
    const bool withEarlier = number % 2 == 0;
    if (withEarlier) writeFile(pair.out + "/Book_Extracted.xlsx", "an earlier result");

    const std::vector<std::string> arguments = {"--rule", "numbers",      "--out-dir",
                                                pair.out, "--files-from", "-"};
    StartedBatch first(arguments);
    StartedBatch second(arguments);
    ASSERT_TRUE(first.waitUntilReading(kLimit) && second.waitUntilReading(kLimit));
    first.finishInput(pair.first + "\n");
    second.finishInput(pair.second + "\n");
    const StartedBatch::Ending firstRun = first.wait(kLimit);
    const StartedBatch::Ending secondRun = second.wait(kLimit);

    ASSERT_EQ(firstRun.exitStatus, 0) << firstRun.err;
    ASSERT_EQ(secondRun.exitStatus, 0) << secondRun.err;
    const std::vector<std::string> firstPaths = lines(firstRun.out);
    const std::vector<std::string> secondPaths = lines(secondRun.out);
    ASSERT_EQ(firstPaths.size(), 1U) << firstRun.out;
    ASSERT_EQ(secondPaths.size(), 1U) << secondRun.out;
    EXPECT_NE(firstPaths[0], secondPaths[0]);
    EXPECT_EQ(allTexts(firstPaths[0]), Pair::firstDigits(number) + ";");
    EXPECT_EQ(allTexts(secondPaths[0]), Pair::secondDigits(number) + ";");
    const std::vector<std::string> expected = {"Book_Extracted (2).xlsx", "Book_Extracted.xlsx"};
    EXPECT_EQ(entriesOf(pair.out), expected) << "two results and nothing else";
  }
}

}  // namespace
}  // namespace gt::hardening
