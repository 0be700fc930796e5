#include <gtest/gtest.h>

#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include "app/PointerImage.h"
#include "core/Failure.h"

namespace {

QByteArray programFile(const char* name) {
  QFile file(QStringLiteral(GLYPHTRAWL_PROGRAM_DIR "/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

TEST(PointerImage, HandPointerBesideTheProgramIsAReadableCursor) {
  const QByteArray bytes = programFile("HAND-M.CUR");
  ASSERT_EQ(gt::app::cursorFileHotSpot(bytes), QPoint(5, 0));
  const QCursor hand = gt::app::loadPointerImage(GLYPHTRAWL_PROGRAM_DIR "/HAND-M.CUR");
  EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
  EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
  EXPECT_EQ(hand.hotSpot(), QPoint(5, 0));
  // The fingertip is drawn, the corner opposite it is clear.
  const QImage image = hand.pixmap().toImage();
  EXPECT_EQ(qAlpha(image.pixel(5, 0)), 255);
  EXPECT_EQ(qAlpha(image.pixel(31, 31)), 0);
}

TEST(PointerImage, DragIconIsAnIconWithoutHotSpot) {
  const QByteArray bytes = programFile("drag.ico");
  EXPECT_FALSE(gt::app::cursorFileHotSpot(bytes).has_value());
  const QCursor drag = gt::app::loadPointerImage(GLYPHTRAWL_PROGRAM_DIR "/drag.ico");
  EXPECT_EQ(drag.pixmap().size(), QSize(32, 32));
}

TEST(PointerImage, ProgramIconIsDrawn) {
  QPixmap icon;
  ASSERT_TRUE(icon.load(GLYPHTRAWL_PROGRAM_DIR "/glyphtrawl.png"));
  EXPECT_EQ(icon.size(), QSize(256, 256));
}

TEST(PointerImage, ShortOrForeignBytesHaveNoHotSpot) {
  EXPECT_FALSE(gt::app::cursorFileHotSpot(QByteArray("\0\0\2\0", 4)).has_value());
  EXPECT_FALSE(gt::app::cursorFileHotSpot(QByteArray(22, 'x')).has_value());
}

TEST(PointerImage, MissingOrBrokenFilesFail) {
  QTemporaryDir temp;
  const QString broken = temp.filePath("broken.cur");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not an image at all");
  file.close();
  EXPECT_THROW(gt::app::loadPointerImage(broken.toStdString()), gt::Failure);
  EXPECT_THROW(gt::app::loadPointerImage(temp.filePath("missing.cur").toStdString()), gt::Failure);
}

}  // namespace
