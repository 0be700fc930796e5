// The file list in the real main window: keys, clicks, drags and drops sent
// to the list widget itself, the buttons clicked, the shipped samples loaded.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>

#include "WindowFixture.h"
#include "filelist/FileListHandlers.h"

namespace {

using Entries = std::vector<std::string>;

class FileListWindow : public WindowFixture {
 protected:
  QTreeWidget& list() const { return *controls().ListView1; }
  QWidget& viewport() const { return *controls().ListView1->viewport(); }

  void fill(const Entries& entries) {
    for (const std::string& entry : entries) {
      list().addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(entry)}));
    }
  }
  Entries entries() const {
    Entries texts;
    for (int row = 0; row < list().topLevelItemCount(); ++row) {
      texts.push_back(list().topLevelItem(row)->text(0).toStdString());
    }
    return texts;
  }
  QPoint centreOfRow(int position) const {
    return list().visualItemRect(list().topLevelItem(position - 1)).center();
  }
  // A widget's double-click arrives after the press and release of its
  // first click, which select the row under the pointer.
  void doubleClickRow(int position) {
    const QPoint at = centreOfRow(position);
    QTest::mouseClick(&viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(&viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  void selectRow(int position) { list().setCurrentItem(list().topLevelItem(position - 1)); }

  void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, viewport().mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&viewport(), &event);
  }

  // Drops local files or folders on the list, as a file manager does.
  void drop(const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) {
      urls.append(QUrl::fromLocalFile(path));
    }
    data.setUrls(urls);
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&viewport(), &dropped);
    QCoreApplication::processEvents();  // the drop is handled right after it is answered
  }

  void startShown() {
    start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
};

TEST_F(FileListWindow, DeleteAndDoubleClickRemoveTheSelectedEntry) {
  startShown();
  fill({"A", "B", "C", "D"});
  selectRow(2);
  QTest::keyClick(&list(), Qt::Key_Delete);
  EXPECT_EQ(entries(), (Entries{"A", "C", "D"}));

  selectRow(3);
  QTest::keyClick(&list(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(entries(), (Entries{"A", "C"}));

  doubleClickRow(1);
  EXPECT_EQ(entries(), (Entries{"C"}));
}

TEST_F(FileListWindow, RemovingAndClearingAreRefusedWhileBusy) {
  startShown();
  fill({"A", "B"});
  form->setPointer(gt::app::WindowPointer::Busy);
  selectRow(1);
  QTest::keyClick(&list(), Qt::Key_Delete);
  doubleClickRow(2);
  QTest::mouseClick(controls().PushButton1, Qt::LeftButton);
  EXPECT_EQ(entries(), (Entries{"A", "B"}));

  form->setPointer(gt::app::WindowPointer::Default);
  QTest::mouseClick(controls().PushButton1, Qt::LeftButton);
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(reportBoxes().empty());
}

TEST_F(FileListWindow, DraggingAnEntryMovesItToTheRowReached) {
  startShown();
  fill({"A", "B", "C", "D"});
  sendMouse(QEvent::MouseButtonPress, centreOfRow(1), Qt::LeftButton);
  sendMouse(QEvent::MouseMove, centreOfRow(4), Qt::LeftButton);
  sendMouse(QEvent::MouseButtonRelease, centreOfRow(4), Qt::NoButton);
  EXPECT_EQ(entries(), (Entries{"B", "C", "D", "A"}));
  EXPECT_EQ(list().currentItem(), list().topLevelItem(3));

  sendMouse(QEvent::MouseButtonPress, centreOfRow(4), Qt::LeftButton);
  for (int row = 3; row >= 1; --row) {
    sendMouse(QEvent::MouseMove, centreOfRow(row), Qt::LeftButton);
  }
  sendMouse(QEvent::MouseButtonRelease, centreOfRow(1), Qt::NoButton);
  EXPECT_EQ(entries(), (Entries{"A", "B", "C", "D"}));

  // Without a press, moving over the rows changes nothing.
  sendMouse(QEvent::MouseMove, centreOfRow(4), Qt::NoButton);
  EXPECT_EQ(entries(), (Entries{"A", "B", "C", "D"}));
}

// Dragging the first entry down a list longer than the window, the pointer
// held at the bottom edge while the list scrolls under it: the entry ends
// last and every other keeps its order.
TEST_F(FileListWindow, DraggingWhileTheListScrollsMovesOnlyTheDraggedEntry) {
  startShown();
  Entries numbered;
  for (int n = 1; n <= 40; ++n) numbered.push_back((n < 10 ? "0" : "") + std::to_string(n));
  fill(numbered);
  ASSERT_GT(list().visualItemRect(list().topLevelItem(39)).top(), viewport().height())
      << "the list must be longer than the window";
  sendMouse(QEvent::MouseButtonPress, centreOfRow(1), Qt::LeftButton);
  const QPoint bottomEdge(centreOfRow(1).x(), viewport().height() - 2);
  for (int move = 0; move < 60; ++move) {
    sendMouse(QEvent::MouseMove, bottomEdge, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Scrolled to the end, the pointer goes onto the last row.
  sendMouse(QEvent::MouseMove, centreOfRow(40), Qt::LeftButton);
  sendMouse(QEvent::MouseButtonRelease, centreOfRow(40), Qt::NoButton);
  Entries expected(numbered.begin() + 1, numbered.end());
  expected.push_back("01");
  auto joined = [](const Entries& texts) {
    std::string all;
    for (const std::string& text : texts) all += text + " ";
    return all;
  };
  EXPECT_EQ(joined(entries()), joined(expected));
}

TEST_F(FileListWindow, DroppingAFolderAddsItsTreeAndDroppedFilesAsGiven) {
  ASSERT_TRUE(QDir(temp.path()).mkpath("drop/sub"));
  for (const char* name :
       {"drop/book.xlsx", "drop/~$book.xlsx", "drop/notes.txt", "drop/sub/deep.xls", "loose.csv"}) {
    QFile file(temp.path() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  startShown();
  drop({temp.path() + "/loose.csv", temp.path() + "/drop"});
  EXPECT_EQ(entries(), (Entries{path("loose.csv"), path("drop/book.xlsx"), path("drop/notes.txt"),
                                path("drop/sub/deep.xls")}));
  EXPECT_FALSE(form->isBusy());
}

TEST_F(FileListWindow, TextDraggedOverTheListIsRefused) {
  startShown();
  QMimeData data;
  data.setText("just some text");
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

TEST_F(FileListWindow, TheSamplesButtonAddsTheShippedSamplesOnce) {
  const std::filesystem::path shipped = std::filesystem::path(GLYPHTRAWL_PROGRAM_DIR) / "Samples";
  std::filesystem::copy(shipped, programFolder() + "/Samples");
  const auto shippedCount = std::distance(std::filesystem::directory_iterator(shipped), {});
  ASSERT_GE(shippedCount, 4);

  startShown();  // the first start records the samples
  dialogs.boxAnswers = {gt::Answer::No, gt::Answer::No};
  QTest::mouseClick(controls().PushButton2, Qt::LeftButton);
  const Entries first = entries();
  EXPECT_EQ(static_cast<long>(first.size()), shippedCount);
  for (const std::string& entry : first) {
    EXPECT_EQ(entry.rfind(programFolder() + "/Samples/", 0), 0u) << entry;
  }
  QTest::mouseClick(controls().PushButton2, Qt::LeftButton);
  EXPECT_EQ(entries(), first);

  ASSERT_EQ(dialogs.boxes.size(), 2u);  // asked both times
  EXPECT_EQ(dialogs.boxes[1].buttons, gt::Buttons::YesNo);
  EXPECT_TRUE(dialogs.opened.empty());
}

}  // namespace
