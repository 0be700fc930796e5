// Every caption of the main window must show whole in the font that the
// system really gives for the window's "Arial". Each text is measured with
// the resolved font and set against the room that the style leaves for it
// inside its control, the same room in which the style draws and clips it.

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTreeWidget>
#include <cmath>
#include <string>
#include <vector>

#include "WindowFixture.h"

namespace {

// A text and the rectangle (in its control's coordinates) that the style
// draws it in. A style clips a text at that rectangle; a group box's title
// rectangle instead grows with its text and is cut by the box's own edges
// and by the controls that stand on it.
struct CaptionRoom {
  QString control;
  QString text;
  QFont font;
  QRect room;
  QRect drawnAt;  // where the style puts a text of the text's own size
};

std::vector<CaptionRoom> pushButtonRooms(const QWidget& window) {
  std::vector<CaptionRoom> rooms;
  for (const QPushButton* button : window.findChildren<QPushButton*>()) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.iconSize = button->iconSize();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    rooms.push_back({button->objectName(), button->text(), button->font(), room, room});
  }
  return rooms;
}

std::vector<CaptionRoom> optionButtonRooms(const QWidget& window) {
  std::vector<CaptionRoom> rooms;
  for (const QRadioButton* button : window.findChildren<QRadioButton*>()) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.iconSize = button->iconSize();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    rooms.push_back({button->objectName(), button->text(), button->font(), room, room});
  }
  return rooms;
}

// A frame's title may use the box's width less the style's margins, above the
// controls that the box holds.
std::vector<CaptionRoom> frameTitleRooms(const QWidget& window) {
  std::vector<CaptionRoom> rooms;
  for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
    if (box->title().isEmpty()) continue;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    QRect room = box->rect();
    for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      room.setBottom(std::min(room.bottom(), child->geometry().top() - 1));
    }
    rooms.push_back({box->objectName(), box->title(), box->font(), room, label});
  }
  return rooms;
}

std::vector<CaptionRoom> listHeaderRooms(const QWidget& window) {
  std::vector<CaptionRoom> rooms;
  for (const QTreeWidget* list : window.findChildren<QTreeWidget*>()) {
    const QHeaderView* header = list->header();
    for (int section = 0; section < header->count(); ++section) {
      QStyleOptionHeader option;
      option.initFrom(header);
      option.rect = QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                          header->height());
      option.section = section;
      option.orientation = Qt::Horizontal;
      option.textAlignment = header->defaultAlignment();
      option.text = list->headerItem()->text(section);
      const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
      rooms.push_back({list->objectName() + QStringLiteral(" header"), option.text, header->font(),
                       room, room});
    }
  }
  return rooms;
}

std::vector<CaptionRoom> progressBarRooms(const QWidget& window) {
  std::vector<CaptionRoom> rooms;
  for (const QProgressBar* bar : window.findChildren<QProgressBar*>()) {
    QStyleOptionProgressBar option;
    option.initFrom(bar);
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.progress = bar->value();
    option.text = bar->text();
    option.textVisible = bar->isTextVisible();
    option.textAlignment = bar->alignment();
    option.state |= QStyle::State_Horizontal;
    const QRect room = bar->style()->subElementRect(QStyle::SE_ProgressBarLabel, &option, bar);
    rooms.push_back({bar->objectName(), bar->text(), bar->font(), room, room});
  }
  return rooms;
}

std::vector<CaptionRoom> captionRooms(const QWidget& window) {
  std::vector<CaptionRoom> all;
  for (auto rooms :
       {pushButtonRooms, optionButtonRooms, frameTitleRooms, listHeaderRooms, progressBarRooms}) {
    for (CaptionRoom& room : rooms(window)) {
      if (!room.text.isEmpty()) all.push_back(std::move(room));
    }
  }
  return all;
}

std::string describeSize(QSize size) {
  return std::to_string(size.width()) + "x" + std::to_string(size.height()) + " px";
}

// One line for every caption that does not show whole, naming the control,
// the sizes and the font family that the control's font resolved to.
std::vector<std::string> clippedCaptions(const QWidget& window) {
  std::vector<std::string> clipped;
  for (const CaptionRoom& caption : captionRooms(window)) {
    // A text's width has fractions of a pixel; it is clipped only when it
    // passes the room's last whole pixel.
    const QFontMetricsF metrics(caption.font);
    const QSize needed(static_cast<int>(std::ceil(metrics.horizontalAdvance(caption.text))),
                       static_cast<int>(std::ceil(metrics.height())));
    const bool fits =
        needed.width() <= caption.room.width() && needed.height() <= caption.room.height() &&
        caption.room.contains(caption.drawnAt) && caption.drawnAt.width() >= needed.width();
    if (fits) continue;
    clipped.push_back(caption.control.toStdString() + " \"" + caption.text.toStdString() +
                      "\" needs " + describeSize(needed) + ", has " +
                      describeSize(caption.room.size()) + " (font \"" +
                      caption.font.family().toStdString() + "\" resolved to \"" +
                      QFontInfo(caption.font).family().toStdString() + "\")");
  }
  return clipped;
}

std::string lines(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += "\n  " + text;
  return joined;
}

// Every control of the window with the same font as now, but of another family.
void forceFamily(QWidget& window, const QString& family) {
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  for (QWidget* widget : widgets) {
    QFont font = widget->font();
    font.setFamilies({family});
    widget->setFont(font);
  }
}

class CaptionFitTest : public WindowFixture {
 protected:
  // The window as the user meets it: loaded, shown and laid out by the style.
  QWidget& shownWindow() {
    start();
    EXPECT_TRUE(loaded);
    form->show();
    QApplication::sendPostedEvents();
    return *form;
  }
};

TEST_F(CaptionFitTest, EveryCaptionShowsWholeInTheFontTheSystemGivesForArial) {
  QWidget& window = shownWindow();
  ASSERT_EQ(captionRooms(window).size(), 15u) << "every captioned control is measured";
  const std::vector<std::string> clipped = clippedCaptions(window);
  EXPECT_TRUE(clipped.empty()) << "clipped captions:" << lines(clipped)
                               << "\n(an Arial-compatible font such as fonts-liberation2 "
                                  "keeps them whole)";
}

// The check itself must see a clipped caption: in a wider family, the two
// captions that were seen cut off on a machine without an Arial-compatible
// font are reported.
TEST_F(CaptionFitTest, AWiderFallbackFamilyIsReportedAsClipped) {
  const QString wider = QStringLiteral("DejaVu Sans");
  if (!QFontDatabase::hasFamily(wider)) GTEST_SKIP() << "DejaVu Sans is not installed here";
  QWidget& window = shownWindow();
  forceFamily(window, wider);
  ASSERT_EQ(QFontInfo(window.findChild<QWidget*>("Option2")->font()).family(), wider);

  const std::string clipped = lines(clippedCaptions(window));
  EXPECT_NE(clipped.find("Option2 \"Put results in combined file\""), std::string::npos) << clipped;
  EXPECT_NE(clipped.find("Option3 \"Save results to this folder:\""), std::string::npos) << clipped;
  EXPECT_NE(clipped.find("resolved to \"DejaVu Sans\""), std::string::npos) << clipped;
}

}  // namespace
