#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "support/ScopedVariable.h"

namespace {

// The default output folder: the desktop folder when it exists, else the
// home folder, with its separator.
std::string desktopWithSeparator() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const QString folder = QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
  return folder.toStdString() + "/";
}

using StartupTest = WindowFixture;

TEST_F(StartupTest, FirstStartShowsTheDefaultsAndWritesThemBack) {
  start();

  EXPECT_TRUE(loaded);
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(controls().Combo1->count(), 11);
  EXPECT_EQ(controls().Combo1->currentIndex(), 0);
  EXPECT_EQ(controls().Combo1->currentText(), "Extract Alphabet Characters In All Cells");
  EXPECT_TRUE(controls().Option1->isChecked());
  EXPECT_FALSE(controls().Option2->isChecked());
  EXPECT_TRUE(controls().Option3->isChecked());
  EXPECT_FALSE(controls().Option4->isChecked());
  EXPECT_EQ(controls().Text1->text().toStdString(), desktopWithSeparator());
  EXPECT_TRUE(controls().Frame6->isEnabled());
  EXPECT_EQ(form->windowTitle(), "Glyphtrawl");
  EXPECT_EQ(form->title(), "Glyphtrawl");
  EXPECT_EQ(controls().ListView1->headerItem()->text(0), "Excel File(s)");

  EXPECT_EQ(stored("Combo1"), "0");
  EXPECT_EQ(stored("Option1"), "1");
  EXPECT_EQ(stored("Option2"), "0");
  EXPECT_EQ(stored("Output Folder"), desktopWithSeparator());
  // Nothing at start-up writes the save place; the defaults stand for it.
  EXPECT_EQ(stored("Option3"), "<missing>");
  EXPECT_EQ(stored("Option4"), "<missing>");
}

// Many Linux homes have no desktop folder; the default output folder is one
// that exists, so a new user's first job does not fail on it.
TEST_F(StartupTest, DefaultOutputFolderIsTheDesktopWhenItExistsElseHome) {
  const QString home = temp.filePath("home");
  ASSERT_TRUE(QDir(home).mkpath("."));
  const gt::test::ScopedVariable homeFolder("HOME", home.toStdString());
  const gt::test::ScopedVariable configFolder("XDG_CONFIG_HOME", (home + "/.config").toStdString());
  EXPECT_EQ(gt::app::GetDesktopFolder(), (home + "/").toStdString());
  ASSERT_TRUE(QDir(home).mkpath("Desktop"));
  EXPECT_EQ(gt::app::GetDesktopFolder(), (home + "/Desktop/").toStdString());
}

TEST_F(StartupTest, RuleListFollowsTheRuleOrder) {
  start();
  const char* expected[] = {
      "Extract Alphabet Characters In All Cells",
      "Extract Numbers In All Cells",
      "Extract Alphanumeric Characters In All Cells",
      "Extract Non-Alphanumeric Characters In All Cells",
      "Extract User-defined Characters In All Cells",
      "Extract All Characters After User-defined Characters In All Cells",
      "Extract All Characters Before User-defined Characters In All Cells",
      "Extract First x Characters In All Cells",
      "Extract Last x Characters In All Cells",
      "Extract All Characters After x Numeric Position",
      "Extract All Characters Before x Numeric Position",
  };
  ASSERT_EQ(controls().Combo1->count(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(controls().Combo1->itemText(i), expected[i]) << i;
}

struct BadStoredValue {
  const char* key;
  const char* text;
  int line;
};

class BadStoredValueTest : public WindowFixture,
                           public ::testing::WithParamInterface<BadStoredValue> {};

// A stored text that does not convert fails its own line only: one report
// naming the load and that line, the control keeps its design-time state,
// and the rest of the load still runs.
TEST_P(BadStoredValueTest, FailsItsLineAndTheLoadGoesOn) {
  const BadStoredValue& bad = GetParam();
  storeValue("Option2", "1");
  storeValue("Option1", "0");
  storeValue("Option3", "0");
  storeValue("Option4", "1");
  storeValue("Output Folder", "/srv/results/");
  storeValue(bad.key, bad.text);

  start();

  EXPECT_TRUE(loaded);
  const auto reports = reportBoxes();
  ASSERT_EQ(reports.size(), 1u);
  const std::string where =
      "in Glyphtrawl2021/08/31.Form1.Form_Load at line " + std::to_string(bad.line);
  EXPECT_TRUE(reports[0].text.ends_with(where) ||
              reports[0].text.find(where + "\r") != std::string::npos)
      << reports[0].text;
  EXPECT_EQ(reports[0].icon, gt::Icon::Warning);
  EXPECT_EQ(reports[0].buttons, gt::Buttons::Ok);

  if (bad.line == 158) {
    EXPECT_EQ(controls().Combo1->currentIndex(), -1);
    EXPECT_EQ(stored("Combo1"), bad.text);
  }
  // The lines after the failing one ran.
  EXPECT_EQ(controls().Text1->text(), "/srv/results/");
  EXPECT_FALSE(controls().Frame6->isEnabled());
  if (bad.line != 162) {
    EXPECT_TRUE(controls().Option2->isChecked());
  }
  if (bad.line != 168) {
    EXPECT_TRUE(controls().Option4->isChecked());
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, BadStoredValueTest,
                         ::testing::Values(BadStoredValue{"Combo1", "abc", 158},
                                           BadStoredValue{"Combo1", "11", 158},
                                           BadStoredValue{"Combo1", "-2", 158},
                                           BadStoredValue{"Combo1", "40000", 158},
                                           BadStoredValue{"Option1", "yes", 160},
                                           BadStoredValue{"Option3", "maybe", 166}));

TEST_F(StartupTest, StoredComboWithinRangeIsRestoredWithBlanksAndHalves) {
  storeValue("Combo1", " 8.5 ");  // rounds half to even
  start();
  EXPECT_TRUE(reportBoxes().empty());
  EXPECT_EQ(controls().Combo1->currentIndex(), 8);
  EXPECT_EQ(stored("Combo1"), "8");
}

TEST_F(StartupTest, SaveOptionOffDisablesTheFolderBox) {
  storeValue("Option3", "False");
  storeValue("Option4", "True");
  start();
  EXPECT_TRUE(reportBoxes().empty());
  EXPECT_FALSE(controls().Option3->isChecked());
  EXPECT_TRUE(controls().Option4->isChecked());
  EXPECT_FALSE(controls().Frame6->isEnabled());
  EXPECT_FALSE(controls().Text1->isEnabled());
  EXPECT_FALSE(controls().PushButton4->isEnabled());
}

TEST_F(StartupTest, NeitherSavePlaceStoredSelectsNeither) {
  storeValue("Option3", "0");
  storeValue("Option4", "0");
  start();
  EXPECT_FALSE(controls().Option3->isChecked());
  EXPECT_FALSE(controls().Option4->isChecked());
  EXPECT_FALSE(controls().Frame6->isEnabled());
}

TEST_F(StartupTest, FailingEngineShowsTheAdviceAndTheWindowNeverShows) {
  FailingApplicationFactory failing;
  start(&failing);

  EXPECT_FALSE(loaded);
  EXPECT_FALSE(form->isVisible());
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  const auto& box = dialogs.boxes[0];
  EXPECT_EQ(box.text,
            "Error 842001. The spreadsheet engine could not start: The spreadsheet engine cannot "
            "work here.\r\n\r\n"
            "Please make sure the temporary folder can be written and try again.");
  EXPECT_EQ(box.buttons, gt::Buttons::Ok);
  EXPECT_EQ(box.icon, gt::Icon::None);
  EXPECT_EQ(box.title, "Glyphtrawl");
}

TEST_F(StartupTest, HomePageOpensOnlyOnTheDrawnSeven) {
  startNumber = 6;
  start();
  EXPECT_TRUE(dialogs.opened.empty());
  startNumber = 7;
  start();
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(dialogs.opened[0], "file:///home-page-address");
}

TEST_F(StartupTest, SkinFileGivesFramesAndOptionsTheButtonFace) {
  start();
  EXPECT_FALSE(controls().Frame1->autoFillBackground());

  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("program/x"))));
  QFile skin(QString::fromStdString(path("program/x/o.cjs")));
  ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
  skin.close();
  start();
  const QColor face = form->palette().color(QPalette::Button);
  for (QWidget* skinned : std::initializer_list<QWidget*>{form.get(), controls().Frame1,
                                                          controls().Frame6, controls().Option4}) {
    EXPECT_TRUE(skinned->autoFillBackground()) << skinned->objectName().toStdString();
    EXPECT_EQ(skinned->palette().color(QPalette::Window), face);
  }
  EXPECT_TRUE(reportBoxes().empty());
}

TEST_F(StartupTest, SkinPathThatIsAFolderIsNoSkin) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("program/x/o.cjs"))));
  start();
  EXPECT_FALSE(controls().Frame1->autoFillBackground());
}

TEST_F(StartupTest, HandPointerComesFromTheFileBesideTheProgram) {
  start();
  EXPECT_EQ(form->handPointer().shape(), Qt::PointingHandCursor);

  ASSERT_TRUE(QFile::copy(GLYPHTRAWL_PROGRAM_DIR "/HAND-M.CUR",
                          QString::fromStdString(path("program/HAND-M.CUR"))));
  start();
  EXPECT_TRUE(reportBoxes().empty());
  EXPECT_EQ(form->handPointer().shape(), Qt::BitmapCursor);
  EXPECT_EQ(form->handPointer().hotSpot(), QPoint(5, 0));
}

TEST_F(StartupTest, UnreadableHandPointerIsReportedOnItsLine) {
  QFile broken(QString::fromStdString(path("program/HAND-M.CUR")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  broken.close();
  start();
  EXPECT_TRUE(loaded);
  const auto reports = reportBoxes();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].text.find("Form_Load at line 104"), std::string::npos);
  EXPECT_EQ(form->handPointer().shape(), Qt::PointingHandCursor);
}

TEST_F(StartupTest, SampleRecordIsMadeAtFirstStartAndKeptAfterwards) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("program/Samples"))));
  QFile sample(QString::fromStdString(path("program/Samples/Sales.xlsx")));
  ASSERT_TRUE(sample.open(QIODevice::WriteOnly));
  sample.close();
  start();
  const std::string record = stored("Snapshot");
  EXPECT_NE(record, "<missing>");
  EXPECT_FALSE(record.empty());

  storeValue("Snapshot", "kept");
  start();
  EXPECT_EQ(stored("Snapshot"), "kept");
}

}  // namespace
