#pragma once

// Seams of the list handlers for unit tests: a list over a vector, a window
// with a busy flag, scripted dialogs and recorded reports.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Dialogs.h"
#include "core/ReportSink.h"
#include "filelist/FileListView.h"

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

struct ShownBox {
  std::string text;
  Buttons buttons;
  Icon icon;
  std::string title;
};

struct AskedInput {
  std::string prompt;
  std::string title;
  std::string defaultAnswer;
};

class ScriptedDialogs : public Dialogs {
 public:
  std::deque<Answer> answers;
  std::deque<std::string> inputs;
  std::deque<std::vector<std::string>> fileSelections;
  std::deque<std::string> folders;

  std::vector<ShownBox> boxes;
  std::vector<AskedInput> prompts;
  std::vector<std::pair<std::string, std::string>> fileDialogs;  // title, filter
  std::vector<std::pair<std::string, std::string>> browses;      // prompt, initial folder
  std::vector<std::string> shellOpened;

  Answer messageBox(const std::string& text, Buttons buttons, Icon icon,
                    const std::string& title) override {
    boxes.push_back({text, buttons, icon, title});
    return take(answers, Answer::No);
  }
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultAnswer) override {
    prompts.push_back({prompt, title, defaultAnswer});
    if (inputs.empty()) return std::nullopt;
    return take(inputs, std::string());
  }
  std::vector<std::string> openFiles(const std::string& title, const std::string& filter) override {
    fileDialogs.emplace_back(title, filter);
    return take(fileSelections, std::vector<std::string>());
  }
  std::string browseForFolder(const std::string& prompt,
                              const std::string& initialFolder) override {
    browses.emplace_back(prompt, initialFolder);
    return take(folders, std::string());
  }
  void openInShell(const std::string& pathOrAddress) override {
    shellOpened.push_back(pathOrAddress);
  }

 private:
  template <class T>
  static T take(std::deque<T>& queue, T whenEmpty) {
    if (queue.empty()) {
      return whenEmpty;
    }
    T next = std::move(queue.front());
    queue.pop_front();
    return next;
  }
};

class RecordedReports : public ReportSink {
 public:
  std::vector<std::string> messages;
  void showReport(const std::string& message) override { messages.push_back(message); }
};

}  // namespace gt::test
