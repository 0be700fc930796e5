#pragma once

#include <QCursor>
#include <QString>
#include <optional>

#include "filelist/FileListView.h"

class QTreeWidget;

namespace gt::app {

// The file list as the list handlers see it, kept in the window's one-column
// report list: one row per entry, its text in the first column.
class ListWidgetAdapter : public FileListView {
 public:
  explicit ListWidgetAdapter(QTreeWidget& list) : list_(list) {}

  int count() const override;
  std::string text(int position) const override;
  void setText(int position, const std::string& text) override;
  void add(const std::string& text) override;
  void remove(int position) override;
  void clear() override;
  int selectedPosition() const override;
  void select(int position) override;
  void scrollIntoView(int position) override;
  void showDragPointer(const std::string& iconPath) override;
  void showArrowPointer() override;

 private:
  QTreeWidget& list_;
  QString dragPointerPath_;
  std::optional<QCursor> dragPointer_;
};

}  // namespace gt::app
