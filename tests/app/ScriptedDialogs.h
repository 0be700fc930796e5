#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Dialogs.h"

// Dialogs that record what they were asked and answer from a script: OK (or
// the first scripted answer) for boxes, scripted texts for prompts and
// folders, cancel when the script has run out.
class ScriptedDialogs : public gt::Dialogs {
 public:
  struct Box {
    std::string text;
    gt::Buttons buttons;
    gt::Icon icon;
    std::string title;
  };
  struct FolderRequest {
    std::string prompt;
    std::string initialFolder;
  };

  gt::Answer messageBox(const std::string& text, gt::Buttons buttons, gt::Icon icon,
                        const std::string& title) override {
    boxes.push_back({text, buttons, icon, title});
    if (onBox) onBox(boxes.back());
    if (boxAnswers.empty()) return buttons == gt::Buttons::YesNo ? gt::Answer::Yes : gt::Answer::Ok;
    const gt::Answer answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }

  std::optional<std::string> inputBox(const std::string& prompt, const std::string&,
                                      const std::string&) override {
    prompts.push_back(prompt);
    if (inputAnswers.empty()) return std::nullopt;
    return pop(inputAnswers);
  }

  std::string browseForFolder(const std::string& prompt,
                              const std::string& initialFolder) override {
    folderRequests.push_back({prompt, initialFolder});
    return pop(folderAnswers);
  }

  void openInShell(const std::string& pathOrAddress) override { opened.push_back(pathOrAddress); }

  std::vector<Box> boxes;
  std::vector<std::string> prompts;
  std::vector<FolderRequest> folderRequests;
  std::vector<std::string> opened;
  std::deque<gt::Answer> boxAnswers;
  std::deque<std::string> inputAnswers;
  std::deque<std::string> folderAnswers;
  std::function<void(const Box&)> onBox;

 private:
  static std::string pop(std::deque<std::string>& answers) {
    if (answers.empty()) return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
};
