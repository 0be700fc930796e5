#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "WindowFixture.h"

namespace {

using gt::app::WindowPointer;

class HoverRuleTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    start();
    form->show();
  }

  // A pointer movement without a button, delivered as the window system does.
  void moveOver(QWidget* widget) {
    const QPointF inside(2, 2);
    QMouseEvent move(QEvent::MouseMove, inside, widget->mapToGlobal(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }

  Qt::CursorShape shape() const { return form->cursor().shape(); }

  std::vector<QWidget*> buttons() const {
    return {controls().PushButton1, controls().PushButton2, controls().PushButton3,
            controls().PushButton4, controls().PushButton6, controls().PushButton7};
  }
  std::vector<QWidget*> arrowAreas() const {
    return {form.get(),
            controls().Frame1,
            controls().Frame2,
            controls().Frame5,
            controls().Frame6,
            controls().Text1,
            controls().ListView1->viewport()};
  }
};

TEST_F(HoverRuleTest, ButtonsShowTheHandAndTheBackgroundAreasTheArrow) {
  for (QWidget* button : buttons()) {
    for (QWidget* area : arrowAreas()) {
      moveOver(button);
      EXPECT_EQ(shape(), Qt::PointingHandCursor) << button->objectName().toStdString();
      moveOver(area);
      EXPECT_EQ(shape(), Qt::ArrowCursor) << area->objectName().toStdString();
    }
  }
}

// Leaving a button takes the hand away, whatever the pointer moves onto: the
// list's header has no hover rule of its own.
TEST_F(HoverRuleTest, LeavingAButtonTakesTheHandAway) {
  for (QWidget* button : buttons()) {
    moveOver(button);
    ASSERT_EQ(shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    moveOver(controls().ListView1->header());
    EXPECT_EQ(shape(), Qt::ArrowCursor) << button->objectName().toStdString();
  }
  form->setPointer(WindowPointer::Busy);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(controls().PushButton7, &leave);
  EXPECT_EQ(shape(), Qt::WaitCursor) << "the hourglass stays while the window is busy";
}

TEST_F(HoverRuleTest, OtherControlsLeaveThePointerAsItIs) {
  for (QWidget* other : std::initializer_list<QWidget*>{
           controls().Option1, controls().Option2, controls().Option3, controls().Option4,
           controls().Combo1, controls().ProgressBar1}) {
    moveOver(controls().PushButton7);
    moveOver(other);
    EXPECT_EQ(shape(), Qt::PointingHandCursor) << other->objectName().toStdString();
  }
}

TEST_F(HoverRuleTest, HourglassStaysWhileTheWindowIsBusy) {
  form->setPointer(WindowPointer::Busy);
  EXPECT_TRUE(form->isBusy());
  for (QWidget* widget : buttons()) {
    moveOver(widget);
    EXPECT_EQ(shape(), Qt::WaitCursor) << widget->objectName().toStdString();
  }
  for (QWidget* widget : arrowAreas()) {
    moveOver(widget);
    EXPECT_EQ(shape(), Qt::WaitCursor) << widget->objectName().toStdString();
  }
  form->setPointer(WindowPointer::Default);
  moveOver(controls().PushButton1);
  EXPECT_EQ(shape(), Qt::PointingHandCursor);
}

}  // namespace
