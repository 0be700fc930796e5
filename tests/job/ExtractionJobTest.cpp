#include "job/ExtractionJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ApplicationTitle.h"
#include "core/Failure.h"
#include "spreadsheet/formats/FormatRegistry.h"
#include "support/RecordedReports.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedJobWindow.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/ZipPackages.h"

namespace gt {
namespace {

using namespace gt::test;
namespace fs = std::filesystem;

constexpr char kFolderMissing[] = "Folder does not exist. Please select another folder.";
constexpr char kNoEngine[] =
    "The spreadsheet engine could not start: The spreadsheet engine cannot start here";

// How many applications of the job are alive at once, and the most
// workbooks one of them holds; the job's threads update it as they go.
struct Census {
  std::atomic<int> applications{0};
  std::atomic<int> mostApplications{0};
  std::atomic<int> mostWorkbooksInOne{0};
};

void raiseTo(std::atomic<int>& most, int value) {
  int seen = most.load();
  while (value > seen && !most.compare_exchange_weak(seen, value)) {
  }
}

// The engine's own file formats, counted for the census. An application
// holds the only reference to its files, so they come and go with it; each
// reading and writing notes, on the thread that uses the application, how
// many workbooks it holds then.
class CountedFiles : public sheet::WorkbookFiles {
 public:
  explicit CountedFiles(Census& census) : census_(census) {
    raiseTo(census_.mostApplications, ++census_.applications);
  }
  ~CountedFiles() override { --census_.applications; }
  CountedFiles(const CountedFiles&) = delete;
  CountedFiles& operator=(const CountedFiles&) = delete;

  void heldBy(const sheet::Application& application) { application_ = &application; }

  std::unique_ptr<sheet::Workbook> open(const std::string& path) const override {
    noteHeld(1);  // the one being read joins those held
    return standard_->open(path);
  }
  std::unique_ptr<sheet::PreparedFile> prepare(const sheet::Workbook& book,
                                               const std::string& path) const override {
    noteHeld(0);
    return standard_->prepare(book, path);
  }
  std::unique_ptr<sheet::Workbook> openStreaming(
      const std::string& path, sheet::WorksheetListener& listener) const override {
    noteHeld(1);
    return standard_->openStreaming(path, listener);
  }
  std::unique_ptr<sheet::ResultStream> streamResult(const std::string& path) const override {
    noteHeld(0);
    return standard_->streamResult(path);
  }

 private:
  void noteHeld(int joining) const {
    raiseTo(census_.mostWorkbooksInOne, application_->workbookCount() + joining);
  }

  Census& census_;
  const sheet::Application* application_ = nullptr;
  std::shared_ptr<const sheet::WorkbookFiles> standard_ = sheet::FormatRegistry::standard();
};

// Called by the job's own thread and by its workers.
class CountingFactory : public sheet::ApplicationFactory {
 public:
  std::unique_ptr<sheet::Application> create() override {
    ++created;
    if (fails) throw Failure("The spreadsheet engine cannot start here");
    auto files = std::make_shared<CountedFiles>(census);
    auto application = std::make_unique<sheet::Application>(files);
    files->heldBy(*application);
    return application;
  }
  bool fails = false;
  std::atomic<int> created{0};
  Census census;
};

// A result of one sheet "Data" that holds only text in A1.
std::vector<SheetTexts> dataSheetWithA1(const std::string& text) {
  return {{"Data", {{{1, 1}, text}}}};
}

class Job : public ::testing::Test {
 protected:
  Job() { window.folderTextValue = out.path(); }

  // A workbook in the input folder with one sheet "Data".
  std::string input(const std::string& name, const std::vector<CellContent>& cells) {
    const std::string path = in.path(name);
    writeWorkbook(path, {{"Data", cells}});
    return path;
  }

  // Two files at once unless told otherwise, whatever the machine's cores.
  void start(sheet::EarlierFile earlier = sheet::EarlierFile::Overwrite, int jobs = 2) {
    ExtractionJob job(JobServices{window, dialogs, reports, factory, {}});
    job.onResultSaved([this](const std::string& path) { saved.push_back(path); });
    JobRequest request = JobRequest::fromWindow(window, earlier);
    request.jobs = jobs;
    job.run(request);
    EXPECT_FALSE(job.isRunning());
  }

  int reportsAt(int line, const std::string& fragment = "") const {
    const std::string where =
        "in Glyphtrawl2021/08/31.Form1.PushButton7_Click at line " + std::to_string(line);
    int count = 0;
    for (const std::string& report : reports.reports) {
      const std::size_t at = report.find(where);
      // The line number ends the locator line: the report ends, or a new line begins.
      const bool onThatLine = at != std::string::npos && (at + where.size() == report.size() ||
                                                          report[at + where.size()] == '\r');
      if (onThatLine && report.find(fragment) != std::string::npos) ++count;
    }
    return count;
  }

  TestFolder in;
  TestFolder out;
  ScriptedJobWindow window;
  ScriptedDialogs dialogs;
  RecordedReports reports;
  CountingFactory factory;
  std::vector<std::string> saved;
};

// LibreOffice's lock file beside a file marks it open in a spreadsheet
// program.
void markOpen(const std::string& path) {
  const fs::path file(path);
  writeFile(file.parent_path() / (".~lock." + file.filename().string() + "#"), "user");
}

std::string openWarningFor(const std::string& name) {
  return "A workbook in the list is open in a spreadsheet program: " + name +
         ". It is recommended that you save and close it first.\r"
         "Changes not yet saved there are not in the file that is read.\r\n\r\n"
         "Would you like to proceed anyway?";
}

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

// A window that notes when the bar is repainted at once.
class RepaintTimingWindow : public ScriptedJobWindow {
 public:
  void refresh() override { repaints.push_back(std::chrono::steady_clock::now()); }
  std::vector<std::chrono::steady_clock::time_point> repaints;
};

// Small files come faster than the eye follows: every file's caption is still
// set, in list order, but the bar is repainted at once at most every 50 ms
// (the window's next events paint it otherwise), or the window's thread would
// spend more on repainting than the workers on the files.
TEST(JobCaptions, ManySmallFilesKeepTheirCaptionsInOrderAndRepaintAtMostEvery50ms) {
  TestFolder in;
  TestFolder out;
  RepaintTimingWindow window;
  window.folderTextValue = out.path();
  std::vector<std::string> expected;
  for (int file = 0; file < 40; ++file) {
    const std::string name = "F" + std::to_string(100 + file) + ".xlsx";
    window.files.push_back(in.path(name));
    writeWorkbook(window.files.back(), {{"Data", {{1, 1, "x" + std::to_string(file)}}}});
    expected.push_back("Processing: " + name);
  }
  expected.push_back("Progress Bar");
  ScriptedDialogs dialogs;
  RecordedReports reports;
  sheet::EngineFactory engine;
  ExtractionJob job(JobServices{window, dialogs, reports, engine, {}});
  job.run(JobRequest::fromWindow(window, sheet::EarlierFile::Overwrite));

  EXPECT_TRUE(reports.reports.empty());
  std::vector<std::string> captions;
  for (const std::string& text : window.progressTexts) {
    if (captions.empty() || captions.back() != text) captions.push_back(text);
  }
  EXPECT_EQ(captions, expected);
  for (std::size_t i = 1; i < window.repaints.size(); ++i) {
    EXPECT_GE(window.repaints[i] - window.repaints[i - 1], std::chrono::milliseconds(50))
        << "repaint " << i << " of " << window.repaints.size();
  }
}

class FilesAtOnce : public Job, public ::testing::WithParamInterface<int> {};

// A long list must not pile up workbooks: each file is read in an
// application of its own, which holds no more than the file and its result
// and goes once they are done with, and no more files are in hand at once
// than the job works on. The job's own application stays throughout.
TEST_P(FilesAtOnce, SeparateFilesHoldNoMoreThanTheFilesInHandAndTheirResults) {
  const int jobs = GetParam();
  for (const char* name : {"A.xlsx", "B.xlsx", "C.xlsx", "D.xlsx", "E.xlsx"}) {
    window.files.push_back(input(name, {{1, 1, "x9"}}));
  }
  start(sheet::EarlierFile::Overwrite, jobs);
  const Census& census = factory.census;
  EXPECT_LE(census.mostApplications, jobs + 1);
  EXPECT_EQ(census.mostWorkbooksInOne, 2) << "a file and its result";
  EXPECT_EQ(census.applications, 0);
  ASSERT_EQ(saved.size(), 5U);
  EXPECT_EQ(readWorkbookTexts(out.path("E_Extracted.xlsx")), dataSheetWithA1("9"));
  EXPECT_TRUE(reports.reports.empty());
}

// The combined result is the only workbook of the job's own application:
// every source is read in an application of its own and let go with it.
TEST_P(FilesAtOnce, CombinedFileKeepsItsResultWhileSourcesAreLetGo) {
  const int jobs = GetParam();
  window.option1 = false;
  window.option2 = true;
  window.files = {input("A.xlsx", {{1, 1, "a1"}}), input("B.xlsx", {{2, 2, "b2"}}),
                  input("C.xlsx", {{3, 3, "c3"}}), input("D.xlsx", {{4, 4, "d4"}})};
  start(sheet::EarlierFile::Overwrite, jobs);
  const Census& census = factory.census;
  EXPECT_LE(census.mostApplications, jobs + 1);
  EXPECT_EQ(census.mostWorkbooksInOne, 1);
  EXPECT_EQ(census.applications, 0);
  EXPECT_EQ(readWorkbookTexts(out.path("combined.xlsx")),
            (std::vector<SheetTexts>{{"D_Data", textsOf({{4, 4, "4"}})},
                                     {"C_Data", textsOf({{3, 3, "3"}})},
                                     {"B_Data", textsOf({{2, 2, "2"}})},
                                     {"A_Data", textsOf({{1, 1, "1"}})}}));
  EXPECT_TRUE(reports.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Jobs, FilesAtOnce, ::testing::Values(1, 2),
                         [](const auto& info) { return "Jobs" + std::to_string(info.param); });

struct SaveChoice {
  const char* label;
  bool option3;
  bool option4;
  bool intoChosenFolder;
};

void PrintTo(const SaveChoice& c, std::ostream* out) {
  *out << c.label;
}

class SavePlace : public Job, public ::testing::WithParamInterface<SaveChoice> {};

// The combined file takes the first listed file's extension and collects the
// sheets of every file, the last file's first; the blank sheet is gone.
TEST_P(SavePlace, CombinedFile) {
  window.option1 = false;
  window.option2 = true;
  window.option3 = GetParam().option3;
  window.option4 = GetParam().option4;
  window.files = {input("Jan.xlsx", {{1, 1, "j1"}}), input("Feb.xlsx", {{2, 1, "f2"}})};
  start();
  const std::string combined = (GetParam().intoChosenFolder ? out : in).path("combined.xlsx");
  EXPECT_EQ(saved, std::vector<std::string>{combined});
  EXPECT_EQ(readWorkbookTexts(combined),
            (std::vector<SheetTexts>{{"Feb_Data", textsOf({{2, 1, "2"}})},
                                     {"Jan_Data", textsOf({{1, 1, "1"}})}}));
  EXPECT_TRUE(reports.reports.empty());
}

TEST_P(SavePlace, SeparateFiles) {
  window.option3 = GetParam().option3;
  window.option4 = GetParam().option4;
  window.files = {input("Jan.xlsx", {{1, 1, "j1"}})};
  start();
  EXPECT_EQ(saved, std::vector<std::string>{
                       (GetParam().intoChosenFolder ? out : in).path("Jan_Extracted.xlsx")});
}

INSTANTIATE_TEST_SUITE_P(Options, SavePlace,
                         ::testing::Values(SaveChoice{"ChosenFolder", true, false, true},
                                           SaveChoice{"BesideSource", false, true, false},
                                           SaveChoice{"NeitherMeansBeside", false, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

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

TEST_F(Job, ReadOnlyOldOutputIsReplaced) {
  const std::string old = out.path("A_Extracted.xlsx");
  writeFile(old, "old result");
  fs::permissions(old, fs::perms::owner_read | fs::perms::group_read);
  window.files = {input("A.xlsx", {{1, 1, "a1"}})};
  start();
  EXPECT_EQ(saved, std::vector<std::string>{old});
  EXPECT_EQ(readWorkbookTexts(old), dataSheetWithA1("1"));
}

// Book.xlsx and Book_Extracted.xlsx listed together beside each other: the
// second is an input, so the first one's result takes the next free name.
TEST_F(Job, AResultNeverTakesTheNameOfAListedInput) {
  window.option3 = false;
  window.option4 = true;
  const std::string book = input("Book.xlsx", {{1, 1, "b1"}});
  const std::string alsoInput = input("Book_Extracted.xlsx", {{1, 1, "e2"}});
  const std::string before = readFile(alsoInput);
  window.files = {book, alsoInput};
  start();
  EXPECT_EQ(readFile(alsoInput), before);
  EXPECT_TRUE(reports.reports.empty());
  EXPECT_EQ(saved, (std::vector<std::string>{in.path("Book_Extracted (2).xlsx"),
                                             in.path("Book_Extracted_Extracted.xlsx")}));
  EXPECT_EQ(readWorkbookTexts(in.path("Book_Extracted (2).xlsx")), dataSheetWithA1("1"));
}

TEST_F(Job, ACombinedResultNeverTakesTheNameOfAListedInput) {
  window.option1 = false;
  window.option2 = true;
  const std::string listedCombined = out.path("combined.xlsx");
  writeWorkbook(listedCombined, {{"Data", {{1, 1, "k1"}}}});
  const std::string before = readFile(listedCombined);
  window.files = {input("A.xlsx", {{1, 1, "a1"}}), listedCombined};
  start();
  EXPECT_EQ(readFile(listedCombined), before);
  EXPECT_TRUE(reports.reports.empty());
  EXPECT_EQ(saved, std::vector<std::string>{out.path("combined (2).xlsx")});
}

// Two files of one name from two folders into one output folder: the second
// result does not replace the first.
TEST_F(Job, ResultsOfOneJobNeverReplaceEachOther) {
  in.makeFolder("jan");
  in.makeFolder("feb");
  window.files = {input("jan/Book.xlsx", {{1, 1, "j1"}}), input("feb/Book.xlsx", {{1, 1, "f2"}})};
  start();
  EXPECT_EQ(saved, (std::vector<std::string>{out.path("Book_Extracted.xlsx"),
                                             out.path("Book_Extracted (2).xlsx")}));
  EXPECT_EQ(readWorkbookTexts(out.path("Book_Extracted.xlsx")), dataSheetWithA1("1"));
  EXPECT_EQ(readWorkbookTexts(out.path("Book_Extracted (2).xlsx")), dataSheetWithA1("2"));
}

class ListedTwice : public Job, public ::testing::WithParamInterface<bool> {};

// The same file listed twice, once through a link, is read once.
TEST_P(ListedTwice, IsReadOnce) {
  const bool combined = GetParam();
  window.option1 = !combined;
  window.option2 = combined;
  const std::string book = input("Book.xlsx", {{1, 1, "b1"}});
  fs::create_symlink(book, in.path("Link.xlsx"));
  window.files = {book, in.path("Link.xlsx")};
  start();
  EXPECT_TRUE(reports.reports.empty());
  if (combined) {
    EXPECT_EQ(readWorkbookTexts(out.path("combined.xlsx")),
              (std::vector<SheetTexts>{{"Book_Data", textsOf({{1, 1, "1"}})}}));
  } else {
    EXPECT_EQ(saved, std::vector<std::string>{out.path("Book_Extracted.xlsx")});
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, ListedTwice, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Combined" : "Separate"; });

// A file named without an extension gets the extension of the format it was
// read as; a dot in its folder's name never reaches the result's name.
TEST_F(Job, AResultOfAFileWithoutExtensionTakesItsFormatsExtension) {
  window.option3 = false;
  window.option4 = true;
  in.makeFolder("v1.2");
  const std::string noExtension = in.path("v1.2/noext");
  writeWorkbook(in.path("v1.2/noext.xlsx"), {{"Data", {{1, 1, "n1"}}}});
  fs::rename(in.path("v1.2/noext.xlsx"), noExtension);
  window.files = {noExtension};
  start();
  EXPECT_EQ(saved, std::vector<std::string>{in.path("v1.2/noext_Extracted.xlsx")});
  EXPECT_EQ(readWorkbookTexts(in.path("v1.2/noext_Extracted.xlsx")), dataSheetWithA1("1"));
}

// A CSV file holds one sheet: a combined result of more sheets named after a
// CSV first file is saved as a workbook, and the final message says so.
TEST_F(Job, CombinedResultOfACsvFirstFileKeepsEverySheet) {
  window.option1 = false;
  window.option2 = true;
  const std::string csv = in.path("first.csv");
  writeFile(csv, "a1,b2\n");
  window.files = {csv, input("B.xlsx", {{1, 1, "c3"}})};
  const std::string earlierCsv = out.path("combined.csv");
  writeFile(earlierCsv, "earlier");
  start();
  EXPECT_TRUE(reports.reports.empty());
  EXPECT_EQ(saved, std::vector<std::string>{out.path("combined.xlsx")});
  EXPECT_EQ(readWorkbookTexts(out.path("combined.xlsx")),
            (std::vector<SheetTexts>{{"B_Data", textsOf({{1, 1, "3"}})},
                                     {"first_first", textsOf({{1, 1, "1"}, {1, 2, "2"}})}}));
  EXPECT_EQ(readFile(earlierCsv), "earlier");
  EXPECT_EQ(dialogs.boxTexts(),
            std::vector<std::string>{"Done.\r\rThe combined result has 2 sheets and a CSV file "
                                     "holds one, so it was saved as combined.xlsx."});
}

// A file damaged in one part opens as far as it can: its result is saved,
// no error is reported, and what was left out is said after "Done.", naming
// the file, the sheet and the reason, for separate results and combined.
TEST_F(Job, WhatADamagedFileLostIsSaidWithDoneAndItsResultIsSaved) {
  const std::string damaged = in.path("damaged.xlsx");
  test::writeZip(damaged, test::ooxmlPackage(R"(<row r="1"><c r="A1" t="s"><v>5</v></c>)"
                                             R"(<c r="B1"><v>42</v></c></row>)"));
  window.files = {damaged, input("B.xlsx", {{1, 1, "b2"}})};
  const std::string warning =
      "'damaged.xlsx' is damaged and was opened in part: cell A1 of sheet 'Data' names shared "
      "string 5, which does not exist; such a cell was read as empty.";
  start();
  EXPECT_TRUE(reports.reports.empty());
  EXPECT_EQ(saved, (std::vector<std::string>{out.path("damaged_Extracted.xlsx"),
                                             out.path("B_Extracted.xlsx")}));
  EXPECT_EQ(readWorkbookTexts(out.path("damaged_Extracted.xlsx")),
            (std::vector<SheetTexts>{{"Data", textsOf({{1, 2, "42"}})}}));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Done.\r\r" + warning});

  window.option1 = false;
  window.option2 = true;
  saved.clear();
  start();
  EXPECT_TRUE(reports.reports.empty());
  EXPECT_EQ(saved, std::vector<std::string>{out.path("combined.xlsx")});
  EXPECT_EQ(dialogs.boxTexts().back(), "Done.\r\r" + warning);
}

class FailingSave : public Job, public ::testing::WithParamInterface<int> {};

// A save that fails costs that file's result only: a folder stands where the
// result would go, so the written result cannot take its name. The report
// names the result, and the job goes on with the next file.
TEST_P(FailingSave, IsReportedNamingTheResultAndTheJobGoesOn) {
  out.makeFolder("A_Extracted.xlsx");
  window.files = {input("A.xlsx", {{1, 1, "a1"}}), input("B.xlsx", {{1, 1, "b2"}})};
  start(sheet::EarlierFile::Overwrite, GetParam());
  EXPECT_EQ(reportsAt(264, "A_Extracted.xlsx"), 1);
  EXPECT_EQ(reports.reports.size(), 1U);
  EXPECT_EQ(saved, std::vector<std::string>{out.path("B_Extracted.xlsx")});
  EXPECT_EQ(readWorkbookTexts(out.path("B_Extracted.xlsx")), dataSheetWithA1("2"));
  EXPECT_EQ(entriesOf(out.path()),
            (std::vector<std::string>{"A_Extracted.xlsx", "B_Extracted.xlsx"}))
      << "no temporary file is left";
  EXPECT_EQ(entriesOf(out.path("A_Extracted.xlsx")), std::vector<std::string>{});
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Done."});
}

INSTANTIATE_TEST_SUITE_P(Jobs, FailingSave, ::testing::Values(1, 2),
                         [](const auto& info) { return "Jobs" + std::to_string(info.param); });

// Where the desktop has a trash, an earlier result that a job replaces goes
// there, so a mistaken run can be undone.
TEST_F(Job, AReplacedResultCanGoToTheTrash) {
  // A home of its own on the results' disk, so that its trash is the one used.
  const fs::path home = out.path() + "-home";
  fs::create_directories(home / ".local/share");
  const std::string earlier = out.path("A_Extracted.xlsx");
  writeFile(earlier, "earlier result");
  window.files = {input("A.xlsx", {{1, 1, "a1"}})};
  {
    const ScopedVariable homeFolder("HOME", home.string());
    const ScopedVariable dataFolder("XDG_DATA_HOME", (home / ".local/share").string());
    start(sheet::EarlierFile::MoveToTrash);
  }

  EXPECT_EQ(readWorkbookTexts(earlier), dataSheetWithA1("1"));
  std::vector<fs::path> trashed;
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    if (entry.path().filename().string().starts_with("A_Extracted.xlsx") &&
        entry.path().parent_path().filename() == "files") {
      trashed.push_back(entry.path());
    }
  }
  ASSERT_EQ(trashed.size(), 1U);
  EXPECT_EQ(readFile(trashed[0]), "earlier result");
  fs::remove_all(home);
}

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
