#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/DialogReportSink.h"
#include "app/QtDialogs.h"

namespace {

using gt::Answer;
using gt::Buttons;
using gt::Icon;

// Acts on the next modal dialog as soon as it is open.
void whenModalOpens(std::function<void(QWidget*)> act) {
  QTimer::singleShot(5, [act = std::move(act)] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      act(modal);
    } else {
      whenModalOpens(act);
    }
  });
}

TEST(QtDialogsText, CarriageReturnsBecomeLineBreaks) {
  struct Case {
    std::string text;
    QString shown;
  } cases[] = {{"a\r\nb", "a\nb"}, {"a\r\rb", "a\n\nb"}, {"a\r\n\r\nb", "a\n\nb"},
               {"a\nb", "a\nb"},   {"\r", "\n"},         {"Grüße", QString::fromUtf8("Grüße")}};
  for (const Case& c : cases) EXPECT_EQ(gt::app::toDisplayText(c.text), c.shown) << c.text;
}

TEST(QtDialogsText, FileFilterInQtForm) {
  EXPECT_EQ(gt::app::toQtFileFilter("Excel Files (*.xl*)|*.xl*"), "Excel Files (*.xl*)");
  EXPECT_EQ(gt::app::toQtFileFilter("Workbooks|*.xlsx;*.ods|All|*"),
            "Workbooks (*.xlsx *.ods);;All (*)");
  EXPECT_EQ(gt::app::toQtFileFilter("Excel Files (*.xl*)|*.xl*|All workbooks (*.xl* *.ods *.csv "
                                    "*.txt)|*.xl*;*.ods;*.csv;*.txt"),
            "Excel Files (*.xl*);;All workbooks (*.xl* *.ods *.csv *.txt)");
}

struct BoxCase {
  Buttons buttons;
  QMessageBox::StandardButton pressed;
  Answer answer;
};

class QtMessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtMessageBoxTest, ShowsTextTitleIconAndButtonsAndGivesThePressedAnswer) {
  const BoxCase& c = GetParam();
  gt::app::QtDialogs dialogs;
  QString shownText, shownTitle;
  QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons shownButtons;
  whenModalOpens([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    shownText = box->text();
    shownTitle = box->windowTitle();
    shownIcon = box->icon();
    shownButtons = box->standardButtons();
    box->button(c.pressed)->click();
  });
  const Answer answer =
      dialogs.messageBox("Line one\r\rLine two", c.buttons, Icon::Question, "Glyphtrawl");
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(shownText, "Line one\n\nLine two");
  EXPECT_EQ(shownTitle, "Glyphtrawl");
  EXPECT_EQ(shownIcon, QMessageBox::Question);
  const QMessageBox::StandardButtons expectedButtons =
      c.buttons == Buttons::Ok         ? QMessageBox::StandardButtons(QMessageBox::Ok)
      : c.buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                       : QMessageBox::Yes | QMessageBox::No;
  EXPECT_EQ(shownButtons, expectedButtons);
}

INSTANTIATE_TEST_SUITE_P(Buttons, QtMessageBoxTest,
                         ::testing::Values(BoxCase{Buttons::Ok, QMessageBox::Ok, Answer::Ok},
                                           BoxCase{Buttons::OkCancel, QMessageBox::Ok, Answer::Ok},
                                           BoxCase{Buttons::OkCancel, QMessageBox::Cancel,
                                                   Answer::Cancel},
                                           BoxCase{Buttons::YesNo, QMessageBox::Yes, Answer::Yes},
                                           BoxCase{Buttons::YesNo, QMessageBox::No, Answer::No}));

TEST(QtDialogs, EscapeOnAYesNoBoxAnswersNo) {
  gt::app::QtDialogs dialogs;
  whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(dialogs.messageBox("Go on?", Buttons::YesNo, Icon::Question, "Glyphtrawl"), Answer::No);
}

TEST(QtDialogs, ErrorReportIsAWarningBoxTitledApplicationError) {
  gt::app::QtDialogs dialogs;
  gt::app::DialogReportSink reports(dialogs);
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  whenModalOpens([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    title = box->windowTitle();
    icon = box->icon();
    buttons = box->standardButtons();
    box->button(QMessageBox::Ok)->click();
  });
  reports.showReport("Disk full\r\nin Glyphtrawl2021/08/31.Form1.Form_Load at line 130");
  EXPECT_EQ(title, "Application Error");
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(QtDialogs, InputBoxGivesTheTypedTextOrNothingOnCancel) {
  gt::app::QtDialogs dialogs;
  QString label, title, offered;
  whenModalOpens([&](QWidget* modal) {
    auto* input = qobject_cast<QInputDialog*>(modal);
    label = input->labelText();
    title = input->windowTitle();
    offered = input->textValue();
    input->setTextValue("12");
    input->accept();
  });
  EXPECT_EQ(dialogs.inputBox("Enter number of first characters: ", "Glyphtrawl", "xls"), "12");
  EXPECT_EQ(label, "Enter number of first characters: ");
  EXPECT_EQ(title, "Glyphtrawl");
  EXPECT_EQ(offered, "xls");

  whenModalOpens([](QWidget* modal) {
    auto* input = qobject_cast<QInputDialog*>(modal);
    input->setTextValue("typed, then cancelled");
    input->reject();
  });
  EXPECT_EQ(dialogs.inputBox("Prompt", "Glyphtrawl", ""), std::nullopt);

  whenModalOpens([](QWidget* modal) { qobject_cast<QInputDialog*>(modal)->accept(); });
  EXPECT_EQ(dialogs.inputBox("Prompt", "Glyphtrawl", ""), std::string());
}

TEST(QtDialogs, FolderBrowserOpensAtTheInitialFolderAndGivesItWithoutSeparator) {
  QTemporaryDir temp;
  ASSERT_TRUE(QDir(temp.path()).mkpath("chosen"));
  const QString chosen = QDir(temp.path()).filePath("chosen");
  gt::app::QtDialogs dialogs;
  QString caption;
  whenModalOpens([&](QWidget* modal) {
    auto* browser = qobject_cast<QFileDialog*>(modal);
    caption = browser->windowTitle();
    static_cast<QDialog*>(browser)->accept();
  });
  EXPECT_EQ(dialogs.browseForFolder("Please select folder:", chosen.toStdString()),
            chosen.toStdString());
  EXPECT_EQ(caption, "Please select folder:");

  whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
  EXPECT_EQ(dialogs.browseForFolder("Please select folder:", "/"), "/");

  whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(dialogs.browseForFolder("Please select folder:", chosen.toStdString()), "");
}

}  // namespace
