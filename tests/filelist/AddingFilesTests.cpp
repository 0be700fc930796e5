#include <gtest/gtest.h>

#include "HandlerFixture.h"
#include "core/ErrorTrap.h"
#include "core/Failure.h"

namespace gt::test {
namespace {

using Paths = std::vector<std::string>;

constexpr char kExtensionPrompt[] =
    "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc "
    "files, etc.)";

using AddingFiles = HandlerFixture;

TEST_F(AddingFiles, TheFileDialogIsAskedWithItsTitleAndFilter) {
  handlers.addFilesFromDialog();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Add File(s) - Hold Ctrl to select multiple files");
  EXPECT_EQ(dialogs.fileRequests[0].filter,
            "Excel Files (*.xl*)|*.xl*|All workbooks (*.xl* *.ods *.csv *.txt)|*.xl*;*.ods;*.csv;"
            "*.txt");
  EXPECT_TRUE(list.entries.empty());  // cancelled
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(AddingFiles, OneChosenFileIsAddedExactlyAsReturned) {
  dialogs.fileSelections.push_back({"/data//odd/Book.xls"});
  handlers.addFilesFromDialog();
  EXPECT_EQ(list.entries, (Paths{"/data//odd/Book.xls"}));
}

TEST_F(AddingFiles, SeveralChosenFilesAreJoinedToTheirFolderAndTidied) {
  dialogs.fileSelections.push_back({"/data/a.xls", "/data/b.xlsx"});
  dialogs.fileSelections.push_back({"/a.xls", "/b.xls"});  // from the root
  handlers.addFilesFromDialog();
  handlers.addFilesFromDialog();
  EXPECT_EQ(list.entries, (Paths{"/data/a.xls", "/data/b.xlsx", "/a.xls", "/b.xls"}));
}

TEST_F(AddingFiles, TheSameFileChosenTwiceIsListedTwice) {
  dialogs.fileSelections.push_back({"/data/a.xls"});
  dialogs.fileSelections.push_back({"/data/a.xls"});
  handlers.addFilesFromDialog();
  handlers.addFilesFromDialog();
  EXPECT_EQ(list.entries, (Paths{"/data/a.xls", "/data/a.xls"}));
}

// A selection of count names of nameLength characters in /data.
Paths selection(int count, int nameLength) {
  Paths paths;
  for (int i = 0; i < count; ++i) {
    std::string name = std::to_string(i) + std::string(nameLength, 'n');
    paths.push_back("/data/" + name.substr(0, nameLength));
  }
  return paths;
}

// The dialog's selection has no size limit here: one long path or hundreds
// of files are all added.
TEST_F(AddingFiles, ASelectionOfAnyLengthIsAdded) {
  const Paths many = selection(400, 40);
  const Paths oneLong = {"/data/" + std::string(300, 'n') + ".xlsx"};
  dialogs.fileSelections.push_back(many);
  dialogs.fileSelections.push_back(oneLong);
  handlers.addFilesFromDialog();
  handlers.addFilesFromDialog();
  EXPECT_EQ(list.entries.size(), 401u);
  EXPECT_EQ(list.entries.back(), oneLong.front());
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_TRUE(reports.reports.empty());
}

TEST_F(AddingFiles, DraggingOnlyFilesIsAccepted) {
  EXPECT_TRUE(handlers.acceptsDrop(true));
  EXPECT_FALSE(handlers.acceptsDrop(false));
}

TEST_F(AddingFiles, DroppedFilesAreAddedAsGivenAndFoldersExpanded) {
  tree.writeFile("drop/notes.txt");
  tree.writeFile("A/book.xlsx");
  tree.writeFile("A/~$book.xlsx");
  tree.writeFile("A/notes.txt");
  tree.writeFile("A/sub/deep.xls");
  tree.writeFile("B/b.ods");
  handlers.addDroppedPaths({tree.path("drop/notes.txt"), tree.path("A"), tree.path("B"),
                            tree.path("gone.xls"), tree.path("drop//notes.txt")});
  EXPECT_EQ(list.entries, (Paths{tree.path("drop/notes.txt"), tree.path("A/book.xlsx"),
                                 tree.path("A/notes.txt"), tree.path("A/sub/deep.xls"),
                                 tree.path("B/b.ods"), tree.path("drop//notes.txt")}));
  EXPECT_FALSE(window.busy);
  EXPECT_TRUE(reports.reports.empty());
}

class FolderButton : public HandlerFixture {
 protected:
  void script(const std::string& extension, const std::string& folder) {
    dialogs.inputAnswers.push_back(extension);
    dialogs.folderAnswers.push_back(folder);
  }
};

TEST_F(FolderButton, AsksForTheExtensionWithTheStoredDefault) {
  handlers.addFilesFromFolder();
  ASSERT_EQ(dialogs.prompts.size(), 1u);
  EXPECT_EQ(dialogs.prompts[0].prompt, kExtensionPrompt);
  EXPECT_EQ(dialogs.prompts[0].title, "Glyphtrawl");
  EXPECT_EQ(dialogs.prompts[0].defaultAnswer, "xls");
  EXPECT_TRUE(dialogs.folderRequests.empty());  // cancelled: no folder is asked for

  settings.write("Extension", ".ods");
  handlers.addFilesFromFolder();
  EXPECT_EQ(dialogs.prompts[1].defaultAnswer, ".ods");
  EXPECT_EQ(settings.read("Extension", "xls"), ".ods");  // a cancel keeps it
}

TEST_F(FolderButton, AddsTheMatchingFilesOfTheTreeAndRemembersTheChoices) {
  tree.writeFile("R/a.XLS");
  tree.writeFile("R/b.xlsx");
  tree.writeFile("R/S/c.xls");
  script("xls", tree.path("R"));
  handlers.addFilesFromFolder();
  EXPECT_EQ(list.entries,
            (Paths{tree.path("R/a.XLS"), tree.path("R/b.xlsx"), tree.path("R/S/c.xls")}));
  EXPECT_EQ(settings.read("Extension", ""), "xls");
  EXPECT_EQ(settings.read("LastFolder", ""), tree.path("R"));

  script("*", "");  // the folder browser cancelled
  handlers.addFilesFromFolder();
  ASSERT_EQ(dialogs.folderRequests.size(), 2u);
  EXPECT_EQ(dialogs.folderRequests[1].prompt, "Please select folder:");
  EXPECT_EQ(dialogs.folderRequests[1].initialFolder, tree.path("R"));
  EXPECT_EQ(settings.read("Extension", ""), "*");
  EXPECT_EQ(settings.read("LastFolder", ""), tree.path("R"));
  EXPECT_EQ(list.entries.size(), 3u);
  EXPECT_TRUE(reports.reports.empty());
}

TEST_F(FolderButton, AStarAddsEveryFileAndTheWindowIsBusyMeanwhile) {
  tree.writeFile("R/a.xls");
  tree.writeFile("R/README");
  script("*", tree.path("R"));
  std::vector<bool> busyWhileAdding;
  window.onEvents = [&] { busyWhileAdding.push_back(window.busy); };
  handlers.addFilesFromFolder();
  EXPECT_EQ(list.entries, (Paths{tree.path("R/a.xls"), tree.path("R/README")}));
  EXPECT_EQ(busyWhileAdding, (std::vector<bool>{true}));
  EXPECT_FALSE(window.busy);
}

TEST_F(FolderButton, ClearingDuringAScanIsRefusedAndWorksAfterIt) {
  tree.writeFile("R/a.xls");
  list.entries = {"earlier"};
  script("xls", tree.path("R"));
  window.onEvents = [&] { handlers.clearList(); };
  handlers.addFilesFromFolder();
  EXPECT_EQ(list.entries, (Paths{"earlier", tree.path("R/a.xls")}));
  handlers.clearList();
  EXPECT_TRUE(list.entries.empty());
}

TEST_F(FolderButton, ASecondScanStartedDuringTheFirstAppendsItsResults) {
  tree.writeFile("R/r1.xls");
  tree.writeFile("R/S/r2.xls");
  tree.writeFile("N/n.xls");
  script("xls", tree.path("R"));
  window.onEvents = [&] {
    script("xls", tree.path("N"));
    handlers.addFilesFromFolder();
  };
  handlers.addFilesFromFolder();
  EXPECT_EQ(list.entries,
            (Paths{tree.path("N/n.xls"), tree.path("R/r1.xls"), tree.path("R/S/r2.xls")}));
}

}  // namespace
}  // namespace gt::test

namespace gt::test {
namespace {

// Dialogs whose file dialog fails as the platform's can, with a code other
// than the buffer's.
class FailingFileDialog : public ScriptedDialogs {
 public:
  std::vector<std::string> openFiles(const std::string&, const std::string&) override {
    throw Failure("Unexpected dialog failure", 32755);
  }
};

TEST(AddingFilesFailures, AnyOtherDialogFailureGetsTheErrorReport) {
  TestFolder tree;
  VectorListView list;
  FlagWindow window;
  FailingFileDialog dialogs;
  RecordedReports reports;
  SettingsStore settings(tree.path("settings.ini"));
  FileListHandlers handlers({list, window, dialogs, reports, settings, tree.path(), "Glyphtrawl"});
  handlers.addFilesFromDialog();
  ASSERT_EQ(reports.reports.size(), 1u);
  EXPECT_EQ(reports.reports[0],
            buildErrorReport("Unexpected dialog failure",
                             "in Glyphtrawl2021/08/31.Form1.PushButton3_Click ", 100));
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_TRUE(list.entries.empty());
}

TEST(AddingFilesFailures, ASettingThatCannotBeSavedIsReportedAndTheScanStillRuns) {
  TestFolder tree;
  tree.writeFile("blocked");  // a file where the settings folder should be
  tree.writeFile("R/a.xls");
  VectorListView list;
  FlagWindow window;
  ScriptedDialogs dialogs;
  dialogs.inputAnswers.push_back("xls");
  dialogs.folderAnswers.push_back(tree.path("R"));
  RecordedReports reports;
  SettingsStore settings(tree.path("blocked/settings.ini"));
  FileListHandlers handlers({list, window, dialogs, reports, settings, tree.path(), "Glyphtrawl"});
  handlers.addFilesFromFolder();
  ASSERT_EQ(reports.reports.size(), 2u);  // "Extension" and "LastFolder"
  EXPECT_NE(reports.reports[0].find("in Glyphtrawl2021/08/31.Form1.PushButton6_Click at line "),
            std::string::npos);
  EXPECT_EQ(list.entries, (Paths{tree.path("R/a.xls")}));
  EXPECT_FALSE(window.busy);
}

}  // namespace
}  // namespace gt::test
