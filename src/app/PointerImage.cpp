#include "app/PointerImage.h"

#include <QFile>
#include <QPixmap>

#include "core/Failure.h"

namespace gt::app {

namespace {

unsigned littleEndian16(const QByteArray& bytes, int at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The header of an icon-format file, then one directory entry per image; a
// cursor file keeps the hot spot where an icon keeps planes and bit count.
constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;
constexpr unsigned kCursorType = 2;

}  // namespace

std::optional<QPoint> cursorFileHotSpot(const QByteArray& fileBytes) {
  if (fileBytes.size() < kHeaderSize + kEntrySize) return std::nullopt;
  if (littleEndian16(fileBytes, 0) != 0 || littleEndian16(fileBytes, 2) != kCursorType ||
      littleEndian16(fileBytes, 4) == 0) {
    return std::nullopt;
  }
  const int x = static_cast<int>(littleEndian16(fileBytes, kHeaderSize + 4));
  const int y = static_cast<int>(littleEndian16(fileBytes, kHeaderSize + 6));
  return QPoint(x, y);
}

QCursor loadPointerImage(const std::string& path) {
  const QString fileName = QString::fromStdString(path);
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw Failure("The pointer image " + path + " cannot be opened.");
  }
  const QByteArray bytes = file.readAll();
  QPixmap image;
  // The image reader tells cursors and icons apart by their content.
  if (!image.loadFromData(bytes, "ICO") && !image.loadFromData(bytes)) {
    throw Failure("The pointer image " + path + " is not a picture that can be shown.");
  }
  const QPoint hotSpot = cursorFileHotSpot(bytes).value_or(QPoint(-1, -1));
  return QCursor(image, hotSpot.x(), hotSpot.y());
}

}  // namespace gt::app
