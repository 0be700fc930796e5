// Draws the program's own images at build time: the hand pointer
// (HAND-M.CUR), the list's drag pointer (drag.ico) and the program icon
// (glyphtrawl.png) into PROGRAM_FOLDER, and the icon at the sizes of the
// desktop's icon theme into ICON_FOLDER/NxN/apps/glyphtrawl.png.
// Usage: make_program_images PROGRAM_FOLDER ICON_FOLDER

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>

namespace {

// A pointing hand, 32 by 32: X outline, o fill, anything else clear.
constexpr const char* kHandRows[] = {
    ".....XX.........................", "....XooX........................",
    "....XooX........................", "....XooX........................",
    "....XooX........................", "....XooXXX......................",
    "....XooXooXXX...................", "....XooXooXooXX.................",
    "XX..XooXooXooXoX................", "XoX.XooooooooXoX................",
    "XooXXoooooooooooX...............", ".XooXoooooooooooX...............",
    "..XoXoooooooooooX...............", "..XooooooooooooX................",
    "...XoooooooooooX................", "...XooooooooooX.................",
    "....XoooooooooX.................", "....XooooooooX..................",
    ".....XoooooooX..................", ".....XXXXXXXXX..................",
};

QImage handImage() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  int y = 0;
  for (const char* row : kHandRows) {
    for (int x = 0; x < 32; ++x) {
      if (row[x] == 'X') image.setPixelColor(x, y, Qt::black);
      if (row[x] == 'o') image.setPixelColor(x, y, Qt::white);
    }
    ++y;
  }
  return image;
}

// A page with an arrow up and an arrow down: an entry being moved.
QImage dragImage() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(4.5, 9.5, 17, 13));
  for (int line = 0; line < 3; ++line)
    painter.drawLine(QPointF(7, 13 + 3 * line), QPointF(19, 13 + 3 * line));
  painter.setBrush(Qt::black);
  painter.drawPolygon(QPolygonF({QPointF(26, 2), QPointF(31, 9), QPointF(21, 9)}));
  painter.drawPolygon(QPolygonF({QPointF(26, 30), QPointF(31, 23), QPointF(21, 23)}));
  painter.drawRect(QRectF(25, 9, 2, 14));
  return image;
}

// The sizes of the icon theme's fixed-size folders.
constexpr int kThemeIconSizes[] = {16, 32, 48, 64, 128, 256};

// A worksheet grid with a few picked cells under a magnifying lens, drawn on
// a 256 by 256 canvas scaled to size, so each size is drawn, not shrunk.
QImage programIcon(int size = 256) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 256.0, size / 256.0);
  painter.setPen(QPen(QColor(0x1d, 0x5e, 0x3a), 8));
  painter.setBrush(QColor(0xf4, 0xfa, 0xf6));
  painter.drawRoundedRect(QRectF(16, 24, 200, 200), 18, 18);
  painter.setPen(QPen(QColor(0x7f, 0xa8, 0x8e), 4));
  for (int i = 1; i < 4; ++i) {
    painter.drawLine(QPointF(16 + 50 * i, 28), QPointF(16 + 50 * i, 220));
    painter.drawLine(QPointF(20, 24 + 50 * i), QPointF(212, 24 + 50 * i));
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x2e, 0x9d, 0x5b));
  painter.drawRect(QRectF(70, 78, 42, 42));
  painter.drawRect(QRectF(120, 128, 42, 42));
  painter.drawRect(QRectF(20, 178, 42, 42));
  painter.setPen(QPen(QColor(0x22, 0x22, 0x22), 18, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(196, 196), QPointF(240, 240));
  painter.setPen(QPen(QColor(0x22, 0x22, 0x22), 12));
  painter.setBrush(QColor(255, 255, 255, 110));
  painter.drawEllipse(QPointF(160, 160), 50, 50);
  return image;
}

void append16(QByteArray& out, unsigned value) {
  out.append(static_cast<char>(value & 0xff));
  out.append(static_cast<char>((value >> 8) & 0xff));
}

void append32(QByteArray& out, unsigned value) {
  append16(out, value & 0xffff);
  append16(out, value >> 16);
}

// One 32-bit image in the icon file layout: header, one directory entry, a
// bitmap of twice the height (colour rows bottom up, then the 1-bit mask in
// which set bits are transparent). A cursor keeps its hot spot in the entry.
QByteArray iconFile(const QImage& image, bool cursor, int hotX = 0, int hotY = 0) {
  const int width = image.width();
  const int height = image.height();
  const int maskStride = ((width + 31) / 32) * 4;
  QByteArray bitmap;
  append32(bitmap, 40);
  append32(bitmap, static_cast<unsigned>(width));
  append32(bitmap, static_cast<unsigned>(2 * height));
  append16(bitmap, 1);
  append16(bitmap, 32);
  append32(bitmap, 0);
  append32(bitmap, static_cast<unsigned>(height * (width * 4 + maskStride)));
  for (int i = 0; i < 4; ++i) append32(bitmap, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) append32(bitmap, image.pixel(x, y));
  }
  for (int y = height - 1; y >= 0; --y) {
    QByteArray mask(maskStride, '\0');
    for (int x = 0; x < width; ++x) {
      if (qAlpha(image.pixel(x, y)) == 0)
        mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
    }
    bitmap.append(mask);
  }

  QByteArray file;
  append16(file, 0);
  append16(file, cursor ? 2 : 1);
  append16(file, 1);
  file.append(static_cast<char>(width));
  file.append(static_cast<char>(height));
  file.append('\0');
  file.append('\0');
  append16(file, cursor ? static_cast<unsigned>(hotX) : 1);
  append16(file, cursor ? static_cast<unsigned>(hotY) : 32);
  append32(file, static_cast<unsigned>(bitmap.size()));
  append32(file, 6 + 16);
  file.append(bitmap);
  return file;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The icon at every size of the theme, each in its NxN/apps folder.
bool writeThemeIcons(const QString& iconFolder) {
  for (const int size : kThemeIconSizes) {
    const QString folder = iconFolder + QStringLiteral("/%1x%1/apps").arg(size);
    if (!QDir().mkpath(folder) || !programIcon(size).save(folder + "/glyphtrawl.png", "PNG")) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_program_images PROGRAM_FOLDER ICON_FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
  const bool written = writeFile(folder + "HAND-M.CUR", iconFile(handImage(), true, 5, 0)) &&
                       writeFile(folder + "drag.ico", iconFile(dragImage(), false)) &&
                       programIcon().save(folder + "glyphtrawl.png", "PNG") &&
                       writeThemeIcons(QString::fromLocal8Bit(argv[2]));
  if (!written) {
    std::fprintf(stderr, "make_program_images: cannot write into %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
