#include <QDragEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "WindowFixture.h"

namespace {

using gt::app::WindowPointer;

// The list's events as the window system delivers them, reaching the list
// handlers through the window's wiring.
class ListWiringTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_TRUE(QFile::copy(GLYPHTRAWL_PROGRAM_DIR "/drag.ico",
                            QString::fromStdString(path("program/drag.ico"))));
    start();
    form->show();
    for (const char* entry : {"A", "B", "C", "D"}) {
      list()->addTopLevelItem(new QTreeWidgetItem(QStringList{entry}));
    }
    QCoreApplication::processEvents();
  }

  QTreeWidget* list() const { return controls().ListView1; }

  QStringList entries() const {
    QStringList texts;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
      texts.append(list()->topLevelItem(i)->text(0));
    return texts;
  }

  QPointF rowCentre(int position) const {
    return list()->visualItemRect(list()->topLevelItem(position - 1)).center();
  }

  void mouse(QEvent::Type type, int position, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF at = rowCentre(position);
    QMouseEvent event(type, at, list()->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(list()->viewport(), &event);
  }

  void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(list(), &event);
  }

  void select(int position) { list()->setCurrentItem(list()->topLevelItem(position - 1)); }
};

TEST_F(ListWiringTest, DeleteKeyRemovesTheSelectedEntryWhateverTheModifiers) {
  select(2);
  pressKey(Qt::Key_Delete);
  EXPECT_EQ(entries(), (QStringList{"A", "C", "D"}));
  select(1);
  pressKey(Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(entries(), (QStringList{"C", "D"}));
  pressKey(Qt::Key_Backspace);
  EXPECT_EQ(entries().size(), 2);
}

TEST_F(ListWiringTest, DoubleClickRemovesTheClickedEntry) {
  mouse(QEvent::MouseButtonPress, 3, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 3, Qt::LeftButton, Qt::NoButton);
  mouse(QEvent::MouseButtonDblClick, 3, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(entries(), (QStringList{"A", "B", "D"}));
}

TEST_F(ListWiringTest, NothingIsRemovedWhileTheWindowIsBusy) {
  select(2);
  form->setPointer(WindowPointer::Busy);
  pressKey(Qt::Key_Delete);
  mouse(QEvent::MouseButtonDblClick, 2, Qt::LeftButton, Qt::LeftButton);
  controls().PushButton1->click();
  EXPECT_EQ(entries().size(), 4);
  form->setPointer(WindowPointer::Default);
  controls().PushButton1->click();
  EXPECT_TRUE(entries().isEmpty());
}

TEST_F(ListWiringTest, DraggingAnEntryMovesItToTheRowReached) {
  mouse(QEvent::MouseButtonPress, 1, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(list()->viewport()->cursor().shape(), Qt::BitmapCursor);  // drag.ico
  mouse(QEvent::MouseMove, 4, Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 4, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(entries(), (QStringList{"B", "C", "D", "A"}));
  EXPECT_FALSE(list()->viewport()->testAttribute(Qt::WA_SetCursor));

  mouse(QEvent::MouseButtonPress, 1, Qt::LeftButton, Qt::LeftButton);
  for (int row = 2; row <= 4; ++row) mouse(QEvent::MouseMove, row, Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 4, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(entries(), (QStringList{"C", "D", "A", "B"}));
}

TEST_F(ListWiringTest, MovingWithoutAButtonChangesNoEntry) {
  mouse(QEvent::MouseMove, 1, Qt::NoButton, Qt::NoButton);
  mouse(QEvent::MouseMove, 3, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(entries(), (QStringList{"A", "B", "C", "D"}));
}

TEST_F(ListWiringTest, OnlyLocalFilesMayBeDropped) {
  QMimeData text;
  text.setText("/srv/book.xlsx");
  QDragEnterEvent offerText(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list()->viewport(), &offerText);
  EXPECT_FALSE(offerText.isAccepted());

  QMimeData remote;
  remote.setUrls({QUrl("https://example.invalid/book.xlsx")});
  QDragEnterEvent offerRemote(QPoint(10, 10), Qt::CopyAction, &remote, Qt::LeftButton,
                              Qt::NoModifier);
  QApplication::sendEvent(list()->viewport(), &offerRemote);
  EXPECT_FALSE(offerRemote.isAccepted());
}

}  // namespace
