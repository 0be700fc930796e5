#pragma once

#include <string>

namespace gt {

// The window's file list as the list handlers see it: one text per
// entry, positions 1-based, duplicates allowed. The window implements it over
// its list control; unit tests over a plain vector.
class FileListView {
 public:
  virtual ~FileListView() = default;

  virtual int count() const = 0;
  virtual std::string text(int position) const = 0;
  virtual void setText(int position, const std::string& text) = 0;
  // Appends at the end; nothing is checked.
  virtual void add(const std::string& text) = 0;
  // Later entries move up by one.
  virtual void remove(int position) = 0;
  virtual void clear() = 0;

  // The selected entry's position, 0 when none is selected.
  virtual int selectedPosition() const = 0;
  virtual void select(int position) = 0;
  virtual void scrollIntoView(int position) = 0;

  // The list's own pointer while an entry is dragged: the icon file, or a
  // pointer of the widget's choice when the file is missing or unreadable.
  virtual void showDragPointer(const std::string& iconPath) = 0;
  virtual void showArrowPointer() = 0;
};

// What the list handlers need of the main window itself.
class FileListWindow {
 public:
  virtual ~FileListWindow() = default;

  // Busy means the window's pointer is the hourglass.
  virtual bool isBusy() const = 0;
  // The hourglass, or the default arrow.
  virtual void setBusy(bool busy) = 0;
  // The window's pointer becomes the default arrow (undoing the buttons' hand).
  virtual void showDefaultPointer() = 0;
  // Lets pending window events run once.
  virtual void processEvents() = 0;
};

}  // namespace gt
