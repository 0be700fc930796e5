#pragma once

// Scripted stand-ins for the window, the dialogs and the report sink of a job.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Dialogs.h"
#include "core/ReportSink.h"
#include "job/JobWindow.h"

namespace gt::testing {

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

struct ShownMessage {
  std::string text;
  Buttons buttons;
  Icon icon;
  std::string title;
};

class ScriptedDialogs : public Dialogs {
 public:
  Answer messageBox(const std::string& text, Buttons buttons, Icon icon,
                    const std::string& title) override {
    messages.push_back({text, buttons, icon, title});
    return buttons == Buttons::YesNo ? yesNoAnswer : Answer::Ok;
  }
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultAnswer) override {
    prompts.push_back(prompt);
    promptTitles.push_back(title);
    promptDefaults.push_back(defaultAnswer);
    return answer;
  }

  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& message : messages) texts.push_back(message.text);
    return texts;
  }

  Answer yesNoAnswer = Answer::Yes;
  std::optional<std::string> answer;  // nothing: the prompt is cancelled
  std::vector<ShownMessage> messages;
  std::vector<std::string> prompts;
  std::vector<std::string> promptTitles;
  std::vector<std::string> promptDefaults;
};

class RecordingReportSink : public ReportSink {
 public:
  void showReport(const std::string& message) override { reports.push_back(message); }
  std::vector<std::string> reports;
};

}  // namespace gt::testing
