#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "app/Layout.h"

namespace {

using LayoutTest = WindowFixture;

TEST(TwipsToPixels, FifteenTwipsAreOnePixelAtNinetySixDpi) {
  EXPECT_EQ(gt::app::twipsToPixels(8040, 96), 536);
  EXPECT_EQ(gt::app::twipsToPixels(8325, 96), 555);
  EXPECT_EQ(gt::app::twipsToPixels(7, 96), 0);
  EXPECT_EQ(gt::app::twipsToPixels(8, 96), 1);
  EXPECT_EQ(gt::app::twipsToPixels(1440, 144), 144);
}

// The offscreen screen has 96 dots per inch, where 15 twips make one pixel.
TEST_F(LayoutTest, ControlsStandWhereTheLayoutPutsThem) {
  start();
  ASSERT_EQ(form->logicalDpiY(), 96);
  EXPECT_EQ(form->size(), QSize(536, 555));

  struct Expected {
    const char* name;
    const char* container;
    QRect pixels;
  } expected[] = {
      {"ListView1", "Form1", {8, 8, 520, 169}},      {"PushButton3", "Form1", {8, 183, 256, 27}},
      {"PushButton6", "Form1", {272, 183, 256, 27}}, {"PushButton1", "Form1", {8, 217, 256, 27}},
      {"PushButton2", "Form1", {272, 217, 256, 27}}, {"Frame2", "Form1", {8, 246, 520, 55}},
      {"Combo1", "Frame2", {16, 20, 488, 23}},       {"Frame1", "Form1", {8, 305, 520, 49}},
      {"Option1", "Frame1", {16, 20, 269, 17}},      {"Option2", "Frame1", {288, 20, 177, 17}},
      {"Frame5", "Form1", {8, 357, 520, 121}},       {"Option3", "Frame5", {16, 20, 177, 19}},
      {"Frame6", "Frame5", {32, 34, 456, 54}},       {"Text1", "Frame6", {16, 20, 378, 23}},
      {"PushButton4", "Frame6", {400, 20, 40, 23}},  {"Option4", "Frame5", {16, 94, 329, 19}},
      {"PushButton7", "Form1", {8, 486, 520, 27}},   {"ProgressBar1", "Form1", {8, 521, 520, 27}},
  };
  for (const Expected& e : expected) {
    auto* control = form->findChild<QWidget*>(e.name);
    ASSERT_NE(control, nullptr) << e.name;
    EXPECT_EQ(control->parentWidget()->objectName(), e.container) << e.name;
    EXPECT_EQ(control->geometry(), e.pixels) << e.name;
  }
}

TEST_F(LayoutTest, CaptionsFontsAndHelpText) {
  start();
  EXPECT_EQ(controls().PushButton3->text(), "Add Excel File(s)");
  EXPECT_EQ(controls().PushButton6->text(), "Add All Excel File(s) In Folder");
  EXPECT_EQ(controls().PushButton1->text(), "Clear List");
  EXPECT_EQ(controls().PushButton2->text(), "Load Sample/Example Files");
  EXPECT_EQ(controls().PushButton4->text(), "...");
  EXPECT_EQ(controls().PushButton7->text(), "Start Extracting");
  EXPECT_EQ(controls().Frame2->title(), "Extract Options");
  EXPECT_EQ(controls().Frame1->title(), "Output Options");
  EXPECT_EQ(controls().Frame5->title(), "Save Option");
  EXPECT_EQ(controls().Frame6->title(), "");
  EXPECT_EQ(controls().Option3->text(), "Save results to this folder:");
  EXPECT_EQ(controls().Option4->text(), "Save results in folder of original file");
  EXPECT_EQ(controls().ProgressBar1->text(), "Progress Bar");
  EXPECT_EQ(controls().ProgressBar1->minimum(), 0);
  EXPECT_EQ(controls().ProgressBar1->maximum(), 100);
  EXPECT_EQ(controls().ListView1->toolTip(),
            "Drag and drop files here. Double-click item to remove it. Move | line to right and "
            "out of window to reveal full names.");
  EXPECT_EQ(controls().ListView1->columnCount(), 1);
  EXPECT_EQ(controls().ListView1->columnWidth(0), 467);  // 7000 twips

  for (QWidget* control : std::initializer_list<QWidget*>{
           controls().ListView1, controls().Frame1, controls().Option1, controls().Combo1,
           controls().Text1, controls().ProgressBar1}) {
    EXPECT_EQ(control->font().family(), "Arial") << control->objectName().toStdString();
    EXPECT_TRUE(control->font().bold());
    EXPECT_DOUBLE_EQ(control->font().pointSizeF(), 9.0);
  }
  for (QPushButton* button :
       {controls().PushButton1, controls().PushButton7, controls().PushButton4}) {
    EXPECT_TRUE(button->font().bold());
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 11.25);
  }
}

}  // namespace
