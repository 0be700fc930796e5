#pragma once

// Dialogs that answer from a script and record everything they were asked,
// in order. An answer is taken from the front of its queue; when the queue
// is empty a message box gets unscriptedAnswer (when unset, Yes to a Yes/No
// question and OK to any other box), and a prompt, the file dialog and the
// folder browser are cancelled.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/Dialogs.h"

namespace gt::test {

class ScriptedDialogs : public Dialogs {
 public:
  struct Box {
    std::string text;
    Buttons buttons;
    Icon icon;
    std::string title;
  };
  struct Prompt {
    std::string prompt;
    std::string title;
    std::string defaultAnswer;
  };
  struct FileRequest {
    std::string title;
    std::string filter;
  };
  struct FolderRequest {
    std::string prompt;
    std::string initialFolder;
  };

  Answer messageBox(const std::string& text, Buttons buttons, Icon icon,
                    const std::string& title) override;
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultAnswer) override;
  std::vector<std::string> openFiles(const std::string& title, const std::string& filter) override;
  std::string browseForFolder(const std::string& prompt, const std::string& initialFolder) override;
  void openInShell(const std::string& pathOrAddress) override;

  std::vector<std::string> boxTexts() const;
  std::vector<std::string> promptTexts() const;

  // The script.
  std::deque<Answer> boxAnswers;
  std::optional<Answer> unscriptedAnswer;
  std::deque<std::optional<std::string>> inputAnswers;  // nothing: Cancel
  std::deque<std::vector<std::string>> fileSelections;
  std::deque<std::string> folderAnswers;

  // What was asked.
  std::vector<Box> boxes;
  std::vector<Prompt> prompts;
  std::vector<FileRequest> fileRequests;
  std::vector<FolderRequest> folderRequests;
  std::vector<std::string> opened;
};

}  // namespace gt::test
