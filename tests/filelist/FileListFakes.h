#pragma once

// Seams of the list handlers for unit tests: a list over a vector and a
// window with a busy flag.

#include <functional>
#include <string>
#include <vector>

#include "filelist/FileListView.h"
#include "support/RecordedReports.h"
#include "support/ScriptedDialogs.h"

namespace gt::test {

class VectorListView : public FileListView {
 public:
  std::vector<std::string> entries;
  int selected = 0;
  std::vector<int> scrolledTo;
  std::string listPointer = "arrow";

  int count() const override { return static_cast<int>(entries.size()); }
  std::string text(int position) const override { return entries.at(position - 1); }
  void setText(int position, const std::string& text) override { entries.at(position - 1) = text; }
  void add(const std::string& text) override { entries.push_back(text); }
  void remove(int position) override {
    entries.erase(entries.begin() + (position - 1));
    selected = 0;
  }
  void clear() override {
    entries.clear();
    selected = 0;
  }
  int selectedPosition() const override { return selected; }
  void select(int position) override { selected = position; }
  void scrollIntoView(int position) override { scrolledTo.push_back(position); }
  void showDragPointer(const std::string& iconPath) override { listPointer = iconPath; }
  void showArrowPointer() override { listPointer = "arrow"; }
};

class FlagWindow : public FileListWindow {
 public:
  bool busy = false;
  int defaultPointerShown = 0;
  int eventsRun = 0;
  std::function<void()> onEvents;  // runs inside the next processEvents, once

  bool isBusy() const override { return busy; }
  void setBusy(bool value) override { busy = value; }
  void showDefaultPointer() override { ++defaultPointerShown; }
  void processEvents() override {
    ++eventsRun;
    if (onEvents) {
      auto hook = std::move(onEvents);
      onEvents = nullptr;
      hook();
    }
  }
};

}  // namespace gt::test
