#include "app/ListWidgetAdapter.h"

#include <QTreeWidget>

#include "app/PointerImage.h"
#include "core/ErrorNumbers.h"
#include "core/Failure.h"

namespace gt::app {

namespace {

QTreeWidgetItem* rowAt(QTreeWidget& list, int position) {
  QTreeWidgetItem* row = list.topLevelItem(position - 1);
  if (row == nullptr) raise(errors::kIndexOutOfBounds);
  return row;
}

}  // namespace

int ListWidgetAdapter::count() const {
  return list_.topLevelItemCount();
}

std::string ListWidgetAdapter::text(int position) const {
  return rowAt(list_, position)->text(0).toStdString();
}

void ListWidgetAdapter::setText(int position, const std::string& text) {
  rowAt(list_, position)->setText(0, QString::fromStdString(text));
}

void ListWidgetAdapter::add(const std::string& text) {
  list_.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(text)}));
}

void ListWidgetAdapter::remove(int position) {
  rowAt(list_, position);
  delete list_.takeTopLevelItem(position - 1);
}

void ListWidgetAdapter::clear() {
  list_.clear();
}

int ListWidgetAdapter::selectedPosition() const {
  const QList<QTreeWidgetItem*> selected = list_.selectedItems();
  if (selected.isEmpty()) return 0;
  return list_.indexOfTopLevelItem(selected.constFirst()) + 1;
}

void ListWidgetAdapter::select(int position) {
  QTreeWidgetItem* row = rowAt(list_, position);
  list_.setCurrentItem(row);
  row->setSelected(true);
}

void ListWidgetAdapter::scrollIntoView(int position) {
  list_.scrollToItem(rowAt(list_, position));
}

// The icon is read once per path; an unreadable one leaves the desktop's own
// dragging pointer.
void ListWidgetAdapter::showDragPointer(const std::string& iconPath) {
  const QString path = QString::fromStdString(iconPath);
  if (!dragPointer_ || path != dragPointerPath_) {
    dragPointerPath_ = path;
    try {
      dragPointer_ = loadPointerImage(iconPath);
    } catch (const Failure&) {
      dragPointer_ = QCursor(Qt::DragMoveCursor);
    }
  }
  list_.viewport()->setCursor(*dragPointer_);
}

// The list gives up its own pointer, so the window's shows again (the
// hourglass while the window is busy).
void ListWidgetAdapter::showArrowPointer() {
  list_.viewport()->unsetCursor();
}

}  // namespace gt::app
