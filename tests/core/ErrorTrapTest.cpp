#include "core/ErrorTrap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "support/RecordedReports.h"

namespace gt {
namespace {

constexpr char kLocator[] = "in Glyphtrawl2021/08/31.Form1.Form_Load ";

std::string expectedReport(const std::string& description, int line) {
  return buildErrorReport(description, kLocator, line);
}

TEST(ErrorReport, HasDescriptionLocatorLineAndRequestWithExactSeparators) {
  EXPECT_EQ(buildErrorReport("Disk full", kLocator, 130, "help@example.org"),
            "Disk full\r\nin Glyphtrawl2021/08/31.Form1.Form_Load at line 130\r\r"
            "Please email screenshot of this message to help@example.org");
  EXPECT_EQ(buildErrorReport("", "in Pellomar2021/08/31.AddFolder.GetSubDirectories2016 ", 333,
                             "help@example.org"),
            "\r\nin Pellomar2021/08/31.AddFolder.GetSubDirectories2016 at line 333\r\r"
            "Please email screenshot of this message to help@example.org");
}

// A build without a support contact asks nobody for a screenshot: the report
// ends with the line number.
TEST(ErrorReport, WithoutASupportContactEndsAtTheLine) {
  EXPECT_EQ(buildErrorReport("Disk full", kLocator, 130, ""),
            "Disk full\r\nin Glyphtrawl2021/08/31.Form1.Form_Load at line 130");
  EXPECT_EQ(supportAddress(), "") << "the default build sets no support contact";
}

TEST(ErrorTrap, FailingStepIsReportedWithItsLineAndTheProcedureGoesOn) {
  test::RecordedReports sink;
  ErrorTrap trap(sink, kLocator);
  std::vector<int> ran;
  EXPECT_TRUE(trap.step(100, [&] { ran.push_back(100); }));
  EXPECT_FALSE(trap.step(102, [&] {
    throw Failure("Path not found");
    ran.push_back(102);
  }));
  EXPECT_TRUE(trap.step(104, [&] { ran.push_back(104); }));
  EXPECT_EQ(ran, (std::vector<int>{100, 104}));
  ASSERT_EQ(sink.reports.size(), 1U);
  EXPECT_EQ(sink.reports[0], expectedReport("Path not found", 102));
  EXPECT_EQ(trap.line(), 104);
}

TEST(ErrorTrap, ConditionThatFailsToEvaluateCountsAsMet) {
  test::RecordedReports sink;
  ErrorTrap trap(sink, kLocator);
  bool guardedStepRan = false;
  if (trap.test(120, []() -> bool { throw Failure("Type mismatch"); })) {
    trap.step(122, [&] { guardedStepRan = true; });
  }
  EXPECT_TRUE(guardedStepRan);
  ASSERT_EQ(sink.reports.size(), 1U);
  EXPECT_EQ(sink.reports[0], expectedReport("Type mismatch", 120));
  EXPECT_FALSE(trap.test(124, [] { return false; }));
  EXPECT_EQ(sink.reports.size(), 1U);
}

// A helper without a trap of its own: its failure abandons the rest of it.
void untrappedHelper(std::vector<std::string>& done) {
  done.push_back("before");
  throw std::out_of_range("Subscript out of range");
  done.push_back("after");
}

TEST(ErrorTrap, FailureInAnUntrappedCalleeNamesTheCallerAndTheLineOfTheCall) {
  test::RecordedReports sink;
  ErrorTrap trap(sink, kLocator);
  std::vector<std::string> done;
  trap.step(140, [&] {
    untrappedHelper(done);
    done.push_back("rest of line 140");
  });
  trap.step(142, [&] { done.push_back("line 142"); });
  EXPECT_EQ(done, (std::vector<std::string>{"before", "line 142"}));
  ASSERT_EQ(sink.reports.size(), 1U);
  EXPECT_EQ(sink.reports[0], expectedReport("Subscript out of range", 140));
}

TEST(ErrorTrap, EveryFailureGetsItsOwnReportAndTheTrapStaysArmed) {
  test::RecordedReports sink;
  ErrorTrap trap(sink, kLocator);
  trap.step(100, [] { throw Failure("first"); });
  trap.step(102, [] {});
  trap.step(104, [] { throw Failure("second", 53); });
  ASSERT_EQ(sink.reports.size(), 2U);
  EXPECT_EQ(sink.reports[0], expectedReport("first", 100));
  EXPECT_EQ(sink.reports[1], expectedReport("second", 104));
}

TEST(ErrorTrap, LineStartsUnsetUntilTheFirstNumberedLine) {
  test::RecordedReports sink;
  ErrorTrap trap(sink, kLocator);
  EXPECT_EQ(trap.line(), 0);
  trap.report("before any line");
  EXPECT_EQ(sink.reports.at(0), expectedReport("before any line", 0));
}

}  // namespace
}  // namespace gt
