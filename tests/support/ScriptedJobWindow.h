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
  bool separateFilesSelected() override { return option1; }
  bool combinedFileSelected() override { return option2; }
  void setProgressText(const std::string& text) override { progressTexts.push_back(text); }
  void refresh() override {}
  void processEvents() override {
    if (onEvents) onEvents();
  }
  int ruleIndex() override { return rule; }
  bool saveToFolderSelected() override { return option3; }
  bool saveBesideSourceSelected() override { return option4; }
  std::string outputFolderText() override { return folderText; }
  int fileCount() override { return static_cast<int>(files.size()); }
  std::string fileText(int position) override {
    return files.at(static_cast<std::size_t>(position - 1));
  }
  void setProgressValue(int value) override { progressValues.push_back(value); }
  void setBusy(bool isBusy) override { busy.push_back(isBusy); }

  int rule = 1;
  bool option1 = true;
  bool option2 = false;
  bool option3 = true;
  bool option4 = false;
  std::string folderText;
  std::vector<std::string> files;
  // Runs whenever the job lets events run: the user acting during a job.
  std::function<void()> onEvents;

  std::vector<std::string> progressTexts;
  std::vector<int> progressValues;
  std::vector<bool> busy;
};

}  // namespace gt::test
