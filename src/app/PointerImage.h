#pragma once

#include <QByteArray>
#include <QCursor>
#include <QPoint>
#include <optional>
#include <string>

namespace gt::app {

// The hot spot that a cursor file (.cur) names for its first image; none for
// an icon file or a file too short to hold one.
std::optional<QPoint> cursorFileHotSpot(const QByteArray& fileBytes);

// The pointer that an image file shows, with the file's own hot spot where it
// names one. Throws gt::Failure when the file cannot be read as an image.
QCursor loadPointerImage(const std::string& path);

}  // namespace gt::app
