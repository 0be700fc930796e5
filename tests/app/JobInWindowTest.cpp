#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <optional>

#include "WindowFixture.h"
#include "app/WindowAdapter.h"
#include "filelist/FileListHandlers.h"
#include "job/ExtractionJob.h"
#include "support/ScopedVariable.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"

namespace {

// Two real workbooks with letters and digits mixed in their cells.
std::vector<std::string> makeWorkbooks(const QString& folder) {
  std::vector<std::string> paths;
  for (const auto& [name, text] : {std::pair{"alpha.xlsx", "abc123"}, {"beta.xlsx", "x7y8z9"}}) {
    paths.push_back(QDir(folder).filePath(name).toStdString());
    gt::test::writeWorkbook(paths.back(), {{"Sheet1", {{1, 1, text}, {3, 2, "no digits"}}}});
  }
  return paths;
}

// What a separate result of the numbers rule holds: the digits of A1.
std::vector<gt::test::SheetTexts> resultWithDigits(const std::string& digits) {
  return {{"Sheet1", {{{1, 1}, digits}}}};
}

// Chooses the numbers rule, separate files and the given output folder.
void chooseNumbersIntoFolder(const gt::app::Form1Controls& c, const QString& folder) {
  c.Combo1->setCurrentIndex(1);
  c.Option1->click();
  c.Option3->click();
  c.Text1->setText(folder);
}

class JobInWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_TRUE(QDir(temp.path()).mkpath("in"));
    ASSERT_TRUE(QDir(temp.path()).mkpath("out"));
    inputs = makeWorkbooks(temp.filePath("in"));
  }

  std::vector<std::string> inputs;
};

TEST_F(JobInWindowTest, StartExtractingSavesEveryResultAndEndsWithDone) {
  start();
  form->show();
  dropOnList(inputs);
  ASSERT_EQ(controls().ListView1->topLevelItemCount(), 2);
  const QString out = temp.filePath("out");
  chooseNumbersIntoFolder(controls(), out + "/");

  std::vector<int> values;
  std::vector<QString> captions;
  bool busyWhileWorking = true;
  QObject::connect(controls().ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
    values.push_back(value);
    captions.push_back(controls().ProgressBar1->text());
    if (value != 0) busyWhileWorking = busyWhileWorking && form->isBusy();
    if (value == 50) controls().PushButton7->click();  // refused: a job runs
  });

  controls().PushButton7->click();

  EXPECT_TRUE(reportBoxes().empty());
  ASSERT_FALSE(dialogs.boxes.empty());
  EXPECT_EQ(dialogs.boxes.back().text, "Done.");
  EXPECT_EQ(dialogs.boxes.back().title, "Glyphtrawl");
  EXPECT_EQ(dialogs.boxes.back().icon, gt::Icon::None);
  EXPECT_EQ(dialogs.boxes.size(), 1u);  // one job, one "Done."

  EXPECT_EQ(gt::test::readWorkbookTexts((out + "/alpha_Extracted.xlsx").toStdString()),
            resultWithDigits("123"));
  EXPECT_EQ(gt::test::readWorkbookTexts((out + "/beta_Extracted.xlsx").toStdString()),
            resultWithDigits("789"));

  EXPECT_EQ(values, (std::vector<int>{50, 100, 0}));
  ASSERT_EQ(captions.size(), 3u);
  // When the second file starts, the bar still shows the first one's caption.
  EXPECT_TRUE(captions[1].startsWith("Processing: alpha.xlsx")) << captions[1].toStdString();
  EXPECT_TRUE(busyWhileWorking);
  EXPECT_FALSE(form->isBusy());
  EXPECT_EQ(controls().ProgressBar1->value(), 0);
  EXPECT_EQ(controls().ProgressBar1->text(), "Progress Bar");
  EXPECT_FALSE(form->job().isRunning());
}

TEST_F(JobInWindowTest, MissingOutputFolderIsRefusedWithItsMessage) {
  start();
  dropOnList(inputs);
  chooseNumbersIntoFolder(controls(), temp.filePath("does-not-exist"));
  controls().PushButton7->click();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "Folder does not exist. Please select another folder.");
  EXPECT_TRUE(QDir(temp.filePath("out")).isEmpty());
}

// The window's answer to the parameter prompt is checked before anything is
// touched: Cancel ends the job silently, an answer that cannot work ends it
// with one message that says what is allowed. No "Done." either way.
TEST_F(JobInWindowTest, AnUnusableOrCancelledAnswerEndsTheJobBeforeAnyFile) {
  const struct {
    const char* label;
    int rule;
    std::optional<std::string> answer;
    std::vector<std::string> messages;
  } cases[] = {
      {"cancelled count", 7, std::nullopt, {}},
      {"cancelled text", 5, std::nullopt, {}},
      {"count zero", 8, "0", {"Enter a whole number from 1 to 32767."}},
      {"count below one half", 7, "0.4", {"Enter a whole number from 1 to 32767."}},
      {"count with text", 9, "12abc", {"Enter a whole number from 1 to 32767."}},
      {"empty text", 4, "", {"Enter at least one character."}},
  };
  start();
  dropOnList(inputs);
  const QString out = temp.filePath("out");
  chooseNumbersIntoFolder(controls(), out);
  const std::string earlier = (out + "/alpha_Extracted.xlsx").toStdString();
  gt::sheet::Application application;
  application.add().saveAs(earlier);
  const QByteArray before = [&] {
    QFile file(QString::fromStdString(earlier));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }();
  for (const auto& c : cases) {
    dialogs.boxes.clear();
    dialogs.prompts.clear();
    dialogs.inputAnswers.clear();
    if (c.answer) dialogs.inputAnswers.push_back(*c.answer);
    controls().Combo1->setCurrentIndex(c.rule);
    controls().PushButton7->click();
    EXPECT_EQ(dialogs.prompts.size(), 1u) << c.label;
    std::vector<std::string> shown;
    for (const auto& box : dialogs.boxes) shown.push_back(box.text);
    EXPECT_EQ(shown, c.messages) << c.label;
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"alpha_Extracted.xlsx"})
        << c.label;
    QFile file(QString::fromStdString(earlier));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << c.label;
    EXPECT_FALSE(form->isBusy()) << c.label;
    EXPECT_FALSE(form->job().isRunning()) << c.label;
  }
}

// An earlier result that the window's job replaces goes to the desktop's
// trash, where the file manager can bring it back.
TEST_F(JobInWindowTest, AReplacedResultIsFoundInTheTrash) {
  // A home of its own, on the same disk as the results, so that the trash
  // used is the one in it.
  const QString home = temp.filePath("home");
  ASSERT_TRUE(QDir(home).mkpath(".local/share"));
  std::optional<gt::test::ScopedVariable> homeFolder(std::in_place, "HOME", home.toStdString());
  std::optional<gt::test::ScopedVariable> dataFolder(std::in_place, "XDG_DATA_HOME",
                                                     (home + "/.local/share").toStdString());

  start();
  dropOnList({inputs[0]});
  const QString out = temp.filePath("out");
  chooseNumbersIntoFolder(controls(), out);
  QFile earlier(out + "/alpha_Extracted.xlsx");
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("yesterday's result");
  earlier.close();

  controls().PushButton7->click();
  dataFolder.reset();
  homeFolder.reset();

  EXPECT_TRUE(reportBoxes().empty());
  EXPECT_EQ(gt::test::readWorkbookTexts((out + "/alpha_Extracted.xlsx").toStdString()),
            resultWithDigits("123"));
  QStringList trashed;
  QDirIterator found(home, {"alpha_Extracted.xlsx*"}, QDir::Files | QDir::Hidden,
                     QDirIterator::Subdirectories);
  while (found.hasNext()) {
    const QString next = found.next();
    if (next.contains("/Trash/files/")) trashed << next;
  }
  ASSERT_EQ(trashed.size(), 1) << trashed.join(", ").toStdString();
  QFile kept(trashed[0]);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "yesterday's result");
}

TEST(ProgressCaption, PercentSignsAreShownAsTyped) {
  EXPECT_EQ(gt::app::progressBarFormat("Processing: 100%p.xlsx"), "Processing: 100%%p.xlsx");
}

// Closing the window while a job runs ends the program on the spot; the
// result saved before stays whole and nothing half-written is left.
TEST(JobInWindowDeathTest, ClosingDuringAJobEndsTheProgramAtOnce) {
  const QByteArray inherited = qgetenv("GLYPHTRAWL_CLOSE_TEST_FOLDER");
  std::optional<QTemporaryDir> temp;
  // The folder made here reaches the program that the death test starts.
  std::optional<gt::test::ScopedVariable> passedOn;
  QString folder = QString::fromLocal8Bit(inherited);
  if (folder.isEmpty()) {
    temp.emplace();
    folder = temp->path();
    ASSERT_TRUE(QDir(folder).mkpath("in") && QDir(folder).mkpath("out") &&
                QDir(folder).mkpath("program"));
    makeWorkbooks(folder + "/in");
    passedOn.emplace("GLYPHTRAWL_CLOSE_TEST_FOLDER", folder.toStdString());
  }
  const QString out = folder + "/out";

  EXPECT_EXIT(
      {
        gt::SettingsStore settings((folder + "/settings.ini").toStdString());
        ScriptedDialogs dialogs;
        gt::app::DialogReportSink reports(dialogs);
        gt::sheet::EngineFactory engine;
        gt::app::Form1 form(gt::app::Form1Services{settings,
                                                   dialogs,
                                                   reports,
                                                   engine,
                                                   [] { return 1; },
                                                   (folder + "/program").toStdString(),
                                                   "",
                                                   {}});
        form.Form_Load();
        form.show();
        form.fileList().addDroppedPaths(
            {(folder + "/in/alpha.xlsx").toStdString(), (folder + "/in/beta.xlsx").toStdString()});
        chooseNumbersIntoFolder(form.controls(), out);
        QObject::connect(form.controls().ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
          if (value == 100) form.close();
        });
        form.controls().PushButton7->click();
      },
      ::testing::ExitedWithCode(0), "");

  EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{"alpha_Extracted.xlsx"});
  EXPECT_EQ(gt::test::readWorkbookTexts((out + "/alpha_Extracted.xlsx").toStdString()),
            resultWithDigits("123"));
}

}  // namespace
