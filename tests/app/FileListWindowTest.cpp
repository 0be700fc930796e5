// The file list in the real main window: keys, clicks, drags and drops sent
// to the list widget as the window system delivers them, the buttons
// clicked, the shipped samples loaded.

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

namespace {

using Entries = std::vector<std::string>;

class FileListWindow : public WindowFixture {
 protected:
  // The program folder holds the drag pointer's image, as an installed one does.
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_TRUE(QFile::copy(GLYPHTRAWL_PROGRAM_DIR "/drag.ico",
                            QString::fromStdString(path("program/drag.ico"))));
  }

  void startShown() {
    start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void startWith(const Entries& entries) {
    startShown();
    for (const std::string& entry : entries) {
      list().addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(entry)}));
    }
  }

  QTreeWidget& list() const { return *controls().ListView1; }
  QWidget& viewport() const { return *controls().ListView1->viewport(); }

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
  void selectRow(int position) { list().setCurrentItem(list().topLevelItem(position - 1)); }

  // A widget's double-click arrives after the press and release of its
  // first click, which select the row under the pointer.
  void doubleClickRow(int position) {
    const QPoint at = centreOfRow(position);
    QTest::mouseClick(&viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(&viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, viewport().mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&viewport(), &event);
  }
  void press(int position) {
    sendMouse(QEvent::MouseButtonPress, centreOfRow(position), Qt::LeftButton);
  }
  void moveHeld(int position) {
    sendMouse(QEvent::MouseMove, centreOfRow(position), Qt::LeftButton);
  }
  void moveFree(int position) { sendMouse(QEvent::MouseMove, centreOfRow(position), Qt::NoButton); }
  void release(int position) {
    sendMouse(QEvent::MouseButtonRelease, centreOfRow(position), Qt::NoButton);
  }

  // Whether the list takes what is dragged over it.
  bool acceptsDragOf(QMimeData& data) {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&viewport(), &enter);
    return enter.isAccepted();
  }
};

TEST_F(FileListWindow, DeleteRemovesTheSelectedEntryWhateverTheModifiers) {
  startWith({"A", "B", "C", "D", "E"});
  selectRow(2);
  QTest::keyClick(&list(), Qt::Key_Backspace);
  EXPECT_EQ(entries(), (Entries{"A", "B", "C", "D", "E"})) << "only Delete removes";

  Entries left = entries();
  for (const Qt::KeyboardModifiers held :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
        Qt::ShiftModifier | Qt::ControlModifier, Qt::KeyboardModifiers(Qt::AltModifier)}) {
    selectRow(2);
    left.erase(left.begin() + 1);
    QTest::keyClick(&list(), Qt::Key_Delete, held);
    EXPECT_EQ(entries(), left) << "modifiers held: " << held.toInt();
  }
}

TEST_F(FileListWindow, DoubleClickRemovesTheClickedEntry) {
  startWith({"A", "B", "C", "D"});
  selectRow(1);
  doubleClickRow(3);
  EXPECT_EQ(entries(), (Entries{"A", "B", "D"}));
}

TEST_F(FileListWindow, RemovingAndClearingAreRefusedWhileBusy) {
  startWith({"A", "B"});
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
  startWith({"A", "B", "C", "D"});
  press(1);
  EXPECT_EQ(viewport().cursor().shape(), Qt::BitmapCursor) << "the drag pointer, drag.ico";
  moveHeld(4);
  release(4);
  EXPECT_EQ(entries(), (Entries{"B", "C", "D", "A"}));
  EXPECT_EQ(list().currentItem(), list().topLevelItem(3));
  EXPECT_FALSE(viewport().testAttribute(Qt::WA_SetCursor)) << "the drag pointer stays after it";

  // Row by row, down and back up: the rows passed over keep their order.
  press(1);
  for (int row = 2; row <= 4; ++row) moveHeld(row);
  release(4);
  EXPECT_EQ(entries(), (Entries{"C", "D", "A", "B"}));
  press(4);
  for (int row = 3; row >= 1; --row) moveHeld(row);
  release(1);
  EXPECT_EQ(entries(), (Entries{"B", "C", "D", "A"}));
}

TEST_F(FileListWindow, MovingWithoutAButtonChangesNoEntry) {
  startWith({"A", "B", "C", "D"});
  moveFree(1);
  moveFree(3);
  EXPECT_EQ(entries(), (Entries{"A", "B", "C", "D"}));

  // Nor once a drag has ended.
  press(1);
  moveHeld(2);
  release(2);
  moveFree(4);
  EXPECT_EQ(entries(), (Entries{"B", "A", "C", "D"}));
}

// Dragging the first entry down a list longer than the window, the pointer
// held at the bottom edge while the list scrolls under it: the entry ends
// last and every other keeps its order.
TEST_F(FileListWindow, DraggingWhileTheListScrollsMovesOnlyTheDraggedEntry) {
  Entries numbered;
  for (int n = 1; n <= 40; ++n) numbered.push_back((n < 10 ? "0" : "") + std::to_string(n));
  startWith(numbered);
  ASSERT_GT(list().visualItemRect(list().topLevelItem(39)).top(), viewport().height())
      << "the list must be longer than the window";
  press(1);
  const QPoint bottomEdge(centreOfRow(1).x(), viewport().height() - 2);
  for (int move = 0; move < 60; ++move) {
    sendMouse(QEvent::MouseMove, bottomEdge, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Scrolled to the end, the pointer goes onto the last row.
  moveHeld(40);
  release(40);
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
  dropOnList({path("loose.csv"), path("drop")});
  EXPECT_EQ(entries(), (Entries{path("loose.csv"), path("drop/book.xlsx"), path("drop/notes.txt"),
                                path("drop/sub/deep.xls")}));
  EXPECT_FALSE(form->isBusy());
}

// A list of local files is taken whole or not at all.
TEST_F(FileListWindow, OnlyLocalFilesMayBeDropped) {
  const QUrl local = QUrl::fromLocalFile(QString::fromStdString(path("book.xlsx")));
  const QUrl remote("https://example.invalid/book.xlsx");
  struct Offer {
    const char* what;
    QString text;
    QList<QUrl> urls;
  };
  const Offer refused[] = {
      {"plain text", "just some text", {}},
      {"a path written as text", "/srv/book.xlsx", {}},
      {"a remote address", {}, {remote}},
      {"a local file beside a remote address", {}, {local, remote}},
  };
  startShown();
  for (const Offer& offer : refused) {
    QMimeData data;
    if (!offer.text.isEmpty()) data.setText(offer.text);
    if (!offer.urls.isEmpty()) data.setUrls(offer.urls);
    EXPECT_FALSE(acceptsDragOf(data)) << offer.what;
  }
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
