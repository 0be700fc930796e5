#include "filelist/FileListHandlers.h"

#include <utility>

#include "core/ErrorTrap.h"
#include "core/Locators.h"
#include "core/PathHelpers.h"

namespace gt {
namespace {

constexpr int kDeleteKey = 46;

}  // namespace

FileListHandlers::FileListHandlers(Seams seams)
    : seams_(std::move(seams)), choices_(seams_.settings) {}

bool FileListHandlers::removeSelectedIfIdle() {
  FileListView& list = seams_.list;
  if (seams_.window.isBusy() || list.count() == 0) {
    return false;
  }
  const int selected = list.selectedPosition();
  if (selected < 1 || selected > list.count()) {
    return false;
  }
  list.remove(selected);
  return true;
}

void FileListHandlers::keyPressed(int keyCode, int modifiers) {
  (void)modifiers;  // Delete acts whatever else is held
  if (keyCode == kDeleteKey) {
    removeSelectedIfIdle();
  }
}

void FileListHandlers::entryDoubleClicked() {
  removeSelectedIfIdle();
}

void FileListHandlers::clearList() {
  ErrorTrap trap(seams_.reports, locators::locatorOf(locators::kClearList));
  trap.step(100, [&] {
    if (!seams_.window.isBusy()) {
      seams_.list.clear();
    }
  });
}

void FileListHandlers::pointerPressed() {
  dragActive_ = true;
}

void FileListHandlers::entryPressed() {
  seams_.list.showDragPointer(seams_.programFolder + kNativeSeparator + "drag.ico");
  dragItem_ = seams_.list.selectedPosition();
}

void FileListHandlers::pointerMoved(int hitPosition, DragEdge edge) {
  FileListView& list = seams_.list;
  if (!seams_.window.isBusy()) {
    seams_.window.showDefaultPointer();
  }
  if (!dragActive_) {
    return;
  }
  const int count = list.count();
  const bool hitSet = hitPosition >= 1 && hitPosition <= count;
  const bool dragSet = dragItem_ >= 1 && dragItem_ <= count;
  if (!hitSet || !dragSet || hitPosition == dragItem_) {
    return;
  }
  // The dragged entry moves to the row reached and the rows between shift by
  // one, so a move that skips rows (a fast move, or the list scrolling under
  // the pointer) keeps their order.
  const std::string dragged = list.text(dragItem_);
  const int step = hitPosition > dragItem_ ? 1 : -1;
  for (int position = dragItem_; position != hitPosition; position += step) {
    list.setText(position, list.text(position + step));
  }
  list.setText(hitPosition, dragged);
  list.select(hitPosition);
  dragItem_ = hitPosition;
  if (edge == DragEdge::NearTop && hitPosition - 1 > 0) {
    list.scrollIntoView(hitPosition - 1);
  } else if (edge == DragEdge::NearBottom && count >= hitPosition + 1) {
    list.scrollIntoView(hitPosition + 1);
  }
}

void FileListHandlers::pointerReleased() {
  dragActive_ = false;
  seams_.list.showArrowPointer();
}

}  // namespace gt
