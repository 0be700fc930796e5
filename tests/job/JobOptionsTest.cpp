// The option handlers as plain functions over a scripted options view and a
// real settings file.

#include "job/JobOptions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/RecordedReports.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

namespace gt {
namespace {

using test::RecordedReports;
using test::ScriptedDialogs;
using test::TestFolder;

class ScriptedOptionsView : public OptionsView {
 public:
  int ruleIndex() const override { return rule; }
  int ruleCount() const override { return 11; }
  bool isSelected(JobOption option) const override {
    return selected[static_cast<std::size_t>(option)];
  }
  std::string folderText() const override { return folder; }
  void showRuleIndex(int index) override { rule = index; }
  void showSelected(JobOption option, bool on) override {
    selected[static_cast<std::size_t>(option)] = on;
  }
  void showFolderText(const std::string& text) override { folder = text; }
  void enableFolderBox(bool enabled) override { folderBoxEnabled = enabled; }

  int rule = 0;
  std::array<bool, 4> selected{true, false, true, false};
  std::string folder;
  bool folderBoxEnabled = true;
};

class Options : public ::testing::Test {
 protected:
  // A settings file that cannot be written: its folder is a file.
  std::string refusingStorePath() {
    folder.writeFile("not-a-folder");
    return folder.path("not-a-folder/settings.ini");
  }

  TestFolder folder;
  ScriptedOptionsView view;
  ScriptedDialogs dialogs;
  RecordedReports reports;
};

// A store that refuses writes is reported once at start-up, on the
// start-up's own line, not under the handlers the restore stands for.
TEST_F(Options, ARefusedWriteAtStartUpIsReportedOnceOnTheStartUpsLine) {
  SettingsStore store(refusingStorePath());
  StoredChoices stored(store);
  JobOptions options(view, stored, dialogs, reports);
  ErrorTrap startUp(reports, "in Glyphtrawl2021/08/31.Form1.Form_Load ");
  options.restore(startUp, "/home/user/");
  ASSERT_EQ(reports.reports.size(), 1U);
  EXPECT_NE(reports.reports[0].find("in Glyphtrawl2021/08/31.Form1.Form_Load at line 158"),
            std::string::npos)
      << reports.reports[0];
  EXPECT_NE(reports.reports[0].find("could not be saved"), std::string::npos);
  EXPECT_EQ(view.folder, "/home/user/");
}

// Typing into the folder box with a store that refuses writes: one report,
// not one per keystroke; a job that starts lets the next refusal be reported.
TEST_F(Options, ARefusedWriteWhileTypingIsReportedOnceUntilTheNextJob) {
  SettingsStore store(refusingStorePath());
  StoredChoices stored(store);
  JobOptions options(view, stored, dialogs, reports);
  for (const char* typed : {"/", "/h", "/ho", "/hom"}) {
    view.folder = typed;
    options.folderTextChanged();
  }
  ASSERT_EQ(reports.reports.size(), 1U);
  EXPECT_NE(reports.reports[0].find("Form1.Text1_Change at line 100"), std::string::npos);
  options.reportRefusedWritesAgain();
  options.ruleChosen();
  options.ruleChosen();
  ASSERT_EQ(reports.reports.size(), 2U);
  EXPECT_NE(reports.reports[1].find("Form1.Combo1_Click at line 100"), std::string::npos);
}

// Each choice is stored as it is made; the folder box follows the save place.
TEST_F(Options, EveryChoiceIsStoredAsItIsMade) {
  SettingsStore store(folder.path("settings.ini"));
  StoredChoices stored(store);
  JobOptions options(view, stored, dialogs, reports);
  view.rule = 7;
  options.ruleChosen();
  view.selected = {false, true, false, true};
  options.outputModeChosen(JobOption::CombinedFile);
  options.savePlaceChosen();
  view.folder = "/data/out, 2024/";
  options.folderTextChanged();
  EXPECT_TRUE(reports.reports.empty());
  EXPECT_FALSE(view.folderBoxEnabled);
  EXPECT_EQ(stored.ruleIndex(), 7);
  EXPECT_FALSE(stored.separateFilesSelected());
  EXPECT_TRUE(stored.combinedFileSelected());
  EXPECT_FALSE(stored.intoFolderSelected());
  EXPECT_TRUE(stored.besideSourceSelected());
  EXPECT_EQ(stored.outputFolder(""), "/data/out, 2024/");
}

}  // namespace
}  // namespace gt
