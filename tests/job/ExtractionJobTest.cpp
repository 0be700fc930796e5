// The job from its start to its end: what refuses it, the parameter it asks
// for, files that do not open, and a second start while it runs.

#include "job/ExtractionJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobFixture.h"

namespace gt {
namespace {

using namespace gt::job_test;

TEST_F(Job, EmptyListDoesNothingVisible) {
  start();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(factory.created, 0);
  EXPECT_TRUE(window.progressValues.empty());
  EXPECT_TRUE(fs::is_empty(out.path()));
}

TEST_F(Job, MissingOutputFolderIsRefusedBeforeTheOpenWorkbookWarning) {
  window.files = {input("A.xlsx", {{1, 1, "a1"}})};
  markOpen(window.files[0]);
  window.folderTextValue = out.path("missing");
  start();
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kFolderMissing});
  EXPECT_EQ(dialogs.boxes[0].title, applicationTitle());
  EXPECT_EQ(factory.created, 0);
  EXPECT_TRUE(reports.reports.empty());
}

TEST_F(Job, BesideTheSourceTheFolderTextIsNotExamined) {
  window.files = {input("A.xlsx", {{1, 1, "a1"}})};
  window.option3 = false;
  window.option4 = true;
  window.folderTextValue = "";
  start();
  EXPECT_EQ(saved, std::vector<std::string>{in.path("A_Extracted.xlsx")});
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Done."});
}

TEST_F(Job, DeclinedOpenWorkbookWarningEndsTheJobBeforeAnythingIsMade) {
  dialogs.boxAnswers = {Answer::No};
  window.files = {input("A.xlsx", {{1, 1, "a1"}}), input("B.xlsx", {{1, 1, "b1"}})};
  markOpen(window.files[1]);
  start();
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{openWarningFor("B.xlsx")});
  EXPECT_EQ(factory.created, 0);
  EXPECT_TRUE(fs::is_empty(out.path()));
}

// The result a job would replace counts too: a spreadsheet program holding
// it open would have it replaced under it.
TEST_F(Job, AcceptedOpenWorkbookWarningAboutAResultGoesOn) {
  window.files = {input("A.xlsx", {{1, 1, "a1"}})};
  markOpen(out.path("A_Extracted.xlsx"));
  start();
  EXPECT_EQ(dialogs.boxTexts(),
            (std::vector<std::string>{openWarningFor("A_Extracted.xlsx"), "Done."}));
  EXPECT_EQ(saved.size(), 1U);
}

TEST_F(Job, NoEngineShowsTheReasonAndNothingElse) {
  factory.fails = true;
  window.files = {input("A.xlsx", {{1, 1, "a1"}})};
  start();
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kNoEngine});
  EXPECT_TRUE(saved.empty());
  EXPECT_TRUE(window.progressValues.empty());
}

// Three files into the chosen folder: one result each, named after its
// source, holding only its result sheets; progress before each file, then the
// reset, the pointer and "Done.".
TEST_F(Job, SeparateFilesIntoTheChosenFolder) {
  window.files = {input("A.xlsx", {{1, 1, "a1"}}), input("B.xlsx", {{2, 2, "b22"}}),
                  input("C.xlsx", {{3, 3, "c333"}})};
  start();
  EXPECT_EQ(saved,
            (std::vector<std::string>{out.path("A_Extracted.xlsx"), out.path("B_Extracted.xlsx"),
                                      out.path("C_Extracted.xlsx")}));
  EXPECT_EQ(readWorkbookTexts(out.path("A_Extracted.xlsx")), dataSheetWithA1("1"));
  EXPECT_EQ(readWorkbookTexts(out.path("C_Extracted.xlsx")),
            (std::vector<SheetTexts>{{"Data", textsOf({{3, 3, "333"}})}}));
  EXPECT_EQ(window.progressValues, (std::vector<int>{33, 66, 100, 0}));
  EXPECT_EQ(window.progressTexts.front(), "Processing: A.xlsx");
  EXPECT_EQ(window.progressTexts.back(), "Progress Bar");
  EXPECT_EQ(window.busy, (std::vector<bool>{true, true, true, false}));
  ASSERT_EQ(dialogs.boxes.size(), 1U);
  EXPECT_EQ(dialogs.boxes[0].text, "Done.");
  EXPECT_EQ(dialogs.boxes[0].buttons, Buttons::Ok);
  EXPECT_EQ(dialogs.boxes[0].icon, Icon::None);
  EXPECT_EQ(dialogs.boxes[0].title, applicationTitle());
  EXPECT_TRUE(reports.reports.empty());
}

struct AnswerCase {
  const char* label;
  int rule;
  std::optional<std::string> answer;  // nothing: cancelled
  std::string expectedA1;             // empty: the job ends at the prompt
  std::string message;                // shown when the job ends at the prompt
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.label;
}

class ParameterAnswer : public Job, public ::testing::WithParamInterface<AnswerCase> {};

// The answer is checked before any file is touched: Cancel ends the job
// silently, an answer that cannot work ends it with one message that says
// what is allowed; either way no file is made or replaced and no "Done.".
TEST_P(ParameterAnswer, RunsTheRuleOrEndsTheJobBeforeAnyFile) {
  const AnswerCase& c = GetParam();
  window.rule = c.rule;
  dialogs.inputAnswers = {c.answer};
  window.files = {input("A.xlsx", {{1, 1, "ABCDEF"}}), input("B.xlsx", {{1, 1, "ABCDEF"}})};
  const std::string earlier = out.path("B_Extracted.xlsx");
  writeFile(earlier, "yesterday's result");
  start();
  ASSERT_EQ(dialogs.prompts.size(), 1U);
  EXPECT_EQ(dialogs.prompts[0].title, applicationTitle());
  EXPECT_EQ(dialogs.prompts[0].defaultAnswer, "");
  EXPECT_TRUE(reports.reports.empty());
  if (c.expectedA1.empty()) {
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(readFile(earlier), "yesterday's result");
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(dialogs.boxTexts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
    EXPECT_TRUE(window.busy.empty());
    return;
  }
  ASSERT_EQ(saved.size(), 2U);
  EXPECT_EQ(readWorkbookTexts(earlier), dataSheetWithA1(c.expectedA1));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Done."});
}

constexpr char kNeedsCount[] = "Enter a whole number from 1 to 32767.";
constexpr char kNeedsText[] = "Enter at least one character.";

INSTANTIATE_TEST_SUITE_P(Prompts, ParameterAnswer,
                         ::testing::Values(AnswerCase{"TextCancelled", 4, std::nullopt, "", ""},
                                           AnswerCase{"TextEmpty", 6, "", "", kNeedsText},
                                           AnswerCase{"TextGiven", 5, "C", "DEF", ""},
                                           AnswerCase{"CountCancelled", 7, std::nullopt, "", ""},
                                           AnswerCase{"CountZero", 7, "0", "", kNeedsCount},
                                           AnswerCase{"CountNegative", 8, "-3", "", kNeedsCount},
                                           AnswerCase{"CountNotANumber", 9, "abc", "", kNeedsCount},
                                           AnswerCase{"CountBelowOneHalf", 7, "0.4", "",
                                                      kNeedsCount},
                                           AnswerCase{"TrailingText", 7, "12abc", "", kNeedsCount},
                                           AnswerCase{"TooLarge", 8, "40000", "", kNeedsCount},
                                           AnswerCase{"HalfRoundsDown", 7, "2.5", "AB", ""},
                                           AnswerCase{"HalfRoundsUp", 7, "3.5", "ABCD", ""},
                                           AnswerCase{"BlanksAroundCount", 10, " 2 ", "AB", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Job, PromptTextsFollowTheRule) {
  const std::vector<std::pair<int, std::string>> expected = {
      {4, "Enter text or characters to extract: "}, {6, "Enter text or characters to extract: "},
      {7, "Enter number of first characters: "},    {8, "Enter number of last characters: "},
      {9, "Enter numeric position of character: "}, {10, "Enter numeric position of character: "}};
  window.files = {input("A.xlsx", {{1, 1, "a"}})};
  for (const auto& [rule, prompt] : expected) {
    window.rule = rule;
    dialogs.prompts.clear();
    start();
    EXPECT_EQ(dialogs.promptTexts(), std::vector<std::string>{prompt}) << rule;
  }
  window.rule = 3;
  dialogs.prompts.clear();
  start();
  EXPECT_TRUE(dialogs.prompts.empty());
}

class FailingOpen : public Job, public ::testing::WithParamInterface<bool> {};

// A listed file that is no workbook is reported and skipped; no other
// workbook stands in for it. Its earlier result stays as it was; so does the
// earlier combined file, which cannot be complete without it.
TEST_P(FailingOpen, IsReportedAndItsEarlierResultStays) {
  const bool combined = GetParam();
  window.option1 = !combined;
  window.option2 = combined;
  const std::string broken = in.path("Broken.xlsx");
  writeFile(broken, "not a workbook");
  const std::string earlier = out.path(combined ? "combined.xlsx" : "Broken_Extracted.xlsx");
  writeFile(earlier, "earlier result");
  window.files = {input("A.xlsx", {{1, 1, "a1"}}), broken, input("C.xlsx", {{1, 1, "c3"}})};
  start();
  EXPECT_EQ(reportsAt(192), 1);
  EXPECT_EQ(readFile(earlier), "earlier result");
  EXPECT_EQ(readFile(broken), "not a workbook");
  if (combined) {
    EXPECT_EQ(reportsAt(278, "Broken.xlsx could not be read"), 1);
    EXPECT_EQ(reports.reports.size(), 2U);
    EXPECT_TRUE(saved.empty());
  } else {
    EXPECT_EQ(reports.reports.size(), 1U);
    EXPECT_EQ(saved, (std::vector<std::string>{out.path("A_Extracted.xlsx"),
                                               out.path("C_Extracted.xlsx")}));
  }
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Done."});
}

INSTANTIATE_TEST_SUITE_P(BothModes, FailingOpen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Combined" : "Separate"; });

// The user acts while the job lets events run: a second click is ignored, and
// changed options, rule and list do not reach the running job.
TEST_F(Job, WhileRunningASecondClickIsIgnoredAndChangesWaitForTheNextJob) {
  window.files = {input("A.xlsx", {{1, 1, "a1"}}), input("B.xlsx", {{1, 1, "b2"}})};
  ExtractionJob job(JobServices{window, dialogs, reports, factory, {}});
  job.onResultSaved([this](const std::string& path) { saved.push_back(path); });
  int clicksDuringJob = 0;
  window.onEvents = [&] {
    EXPECT_TRUE(job.isRunning());
    ++clicksDuringJob;
    job.run(JobRequest::fromWindow(window, sheet::EarlierFile::Overwrite));
    window.option1 = false;
    window.option2 = true;
    window.rule = 0;
    window.files.push_back(in.path("Late.xlsx"));
  };
  job.run(JobRequest::fromWindow(window, sheet::EarlierFile::Overwrite));
  EXPECT_GT(clicksDuringJob, 0);
  EXPECT_EQ(saved,
            (std::vector<std::string>{out.path("A_Extracted.xlsx"), out.path("B_Extracted.xlsx")}));
  EXPECT_EQ(readWorkbookTexts(out.path("B_Extracted.xlsx")), dataSheetWithA1("2"));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Done."});
}

}  // namespace
}  // namespace gt
