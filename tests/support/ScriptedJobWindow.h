#pragma once

// A scripted stand-in for the window of a job: the options, rule and files it
// shows, and a record of what the job showed in it. Header only: a test that
// uses it links the job library itself.

#include <functional>
#include <string>
#include <vector>

#include "job/JobWindow.h"

namespace gt::test {

class ScriptedJobWindow : public JobWindow {
 public:
  void setProgressText(const std::string& text) override { progressTexts.push_back(text); }
  void refresh() override {}
  void processEvents() override {
    if (onEvents) onEvents();
  }
  int ruleIndex() const override { return rule; }
  int ruleCount() const override { return 11; }
  bool isSelected(JobOption option) const override {
    switch (option) {
      case JobOption::SeparateFiles:
        return option1;
      case JobOption::CombinedFile:
        return option2;
      case JobOption::IntoFolder:
        return option3;
      case JobOption::BesideSource:
        break;
    }
    return option4;
  }
  std::string folderText() const override { return folderTextValue; }
  void showRuleIndex(int index) override { rule = index; }
  void showSelected(JobOption, bool) override {}
  void showFolderText(const std::string& text) override { folderTextValue = text; }
  void enableFolderBox(bool) override {}
  int fileCount() const override { return static_cast<int>(files.size()); }
  std::string fileText(int position) const override {
    return files.at(static_cast<std::size_t>(position - 1));
  }
  void setProgressValue(int value) override { progressValues.push_back(value); }
  void setBusy(bool isBusy) override { busy.push_back(isBusy); }

  int rule = 1;
  bool option1 = true;
  bool option2 = false;
  bool option3 = true;
  bool option4 = false;
  std::string folderTextValue;
  std::vector<std::string> files;
  // Runs whenever the job lets events run: the user acting during a job.
  std::function<void()> onEvents;

  std::vector<std::string> progressTexts;
  std::vector<int> progressValues;
  std::vector<bool> busy;
};

}  // namespace gt::test
