// Where the job saves its results and under which names, and what becomes of
// an earlier result.

#include "job/ExtractionJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobFixture.h"
#include "support/ZipPackages.h"

namespace gt {
namespace {

using namespace gt::job_test;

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

}  // namespace
}  // namespace gt
