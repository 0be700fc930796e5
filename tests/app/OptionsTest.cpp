#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "WindowFixture.h"

namespace {

using OptionsTest = WindowFixture;

TEST_F(OptionsTest, ChangedRuleOutputOptionAndFolderSurviveARestart) {
  start();
  controls().Combo1->setCurrentIndex(8);
  controls().Option2->click();
  dialogs.folderAnswers.push_back("/srv/out");
  controls().PushButton4->click();
  controls().Option4->click();

  EXPECT_EQ(stored("Combo1"), "8");
  EXPECT_EQ(stored("Option1"), "0");
  EXPECT_EQ(stored("Option2"), "1");
  EXPECT_EQ(stored("Option3"), "0");
  EXPECT_EQ(stored("Option4"), "1");
  EXPECT_EQ(stored("Output Folder"), "/srv/out/");
  EXPECT_EQ(stored("LastFolderDot"), "/srv/out");

  start();
  EXPECT_TRUE(reportBoxes().empty());
  EXPECT_EQ(controls().Combo1->currentText(), "Extract Last x Characters In All Cells");
  EXPECT_FALSE(controls().Option1->isChecked());
  EXPECT_TRUE(controls().Option2->isChecked());
  EXPECT_FALSE(controls().Option3->isChecked());
  EXPECT_TRUE(controls().Option4->isChecked());
  EXPECT_FALSE(controls().Frame6->isEnabled());
  EXPECT_EQ(controls().Text1->text(), "/srv/out/");
}

TEST_F(OptionsTest, SavePlaceSwitchesTheFolderBoxAtOnce) {
  start();
  controls().Option4->click();
  EXPECT_FALSE(controls().Frame6->isEnabled());
  dialogs.folderAnswers.push_back("/srv/out");
  controls().PushButton4->click();  // disabled with its box: no browsing
  EXPECT_TRUE(dialogs.folderRequests.empty());
  controls().Option3->click();
  EXPECT_TRUE(controls().Frame6->isEnabled());
  EXPECT_EQ(stored("Option3"), "1");
  EXPECT_EQ(stored("Option4"), "0");
}

TEST_F(OptionsTest, OutputModeClickWritesBothKeysFromBothButtons) {
  start();
  controls().Option2->click();
  EXPECT_EQ(stored("Option1"), "0");
  EXPECT_EQ(stored("Option2"), "1");
  controls().Option1->click();
  EXPECT_EQ(stored("Option1"), "1");
  EXPECT_EQ(stored("Option2"), "0");
}

TEST_F(OptionsTest, EveryTypedTextIsStored) {
  start();
  controls().Text1->clear();
  controls().Text1->insert("/a");
  EXPECT_EQ(stored("Output Folder"), "/a");
  controls().Text1->insert("b");
  EXPECT_EQ(stored("Output Folder"), "/ab");
}

struct BrowseCase {
  const char* chosen;
  const char* shownInFolderBox;
};

class BrowseTest : public WindowFixture, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(BrowseTest, ChosenFolderEndsWithOneSeparator) {
  start();
  dialogs.folderAnswers.push_back(GetParam().chosen);
  controls().PushButton4->click();
  EXPECT_EQ(controls().Text1->text().toStdString(), GetParam().shownInFolderBox);
}

INSTANTIATE_TEST_SUITE_P(Folders, BrowseTest,
                         ::testing::Values(BrowseCase{"/srv/out", "/srv/out/"},
                                           BrowseCase{"/", "/"},
                                           BrowseCase{"/srv/out/", "/srv/out/"}));

TEST_F(OptionsTest, BrowseStartsAtTheLastChosenFolderAndCancelChangesNothing) {
  storeValue("LastFolderDot", "/srv/earlier");
  start();
  const QString before = controls().Text1->text();

  controls().PushButton4->click();  // the script has no answer: cancelled

  ASSERT_EQ(dialogs.folderRequests.size(), 1u);
  EXPECT_EQ(dialogs.folderRequests[0].prompt, "Please select folder:");
  EXPECT_EQ(dialogs.folderRequests[0].initialFolder, "/srv/earlier");
  EXPECT_EQ(controls().Text1->text(), before);
  EXPECT_EQ(stored("LastFolderDot"), "/srv/earlier");
  EXPECT_TRUE(reportBoxes().empty());
}

}  // namespace
