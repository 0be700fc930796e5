#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gt {

enum class Buttons { Ok, OkCancel, YesNo };
enum class Icon { None, Warning, Information, Question };
enum class Answer { Ok, Cancel, Yes, No };

// Everything the handlers ask of the user or of the desktop. The window
// implements it with Qt dialogs; the batch command line and tests with
// scripted answers. Texts are UTF-8 and may hold "\r" and "\r\n".
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  virtual Answer messageBox(const std::string& text, Buttons buttons, Icon icon,
                            const std::string& title) = 0;

  // The typed answer; nothing when the user cancelled.
  virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultAnswer) = 0;

  // The multi-select open-file dialog: the chosen paths in the order the
  // dialog gives them; none when the user cancelled. Scripted fakes that do
  // not care about files may keep this answer.
  virtual std::vector<std::string> openFiles(const std::string& title, const std::string& filter) {
    (void)title, (void)filter;
    return {};
  }

  // The folder browser: the chosen folder without a trailing separator (but
  // "/" for the root); the empty text when the user cancelled.
  virtual std::string browseForFolder(const std::string& prompt, const std::string& initialFolder) {
    (void)prompt, (void)initialFolder;
    return {};
  }

  // Opens a folder or an address in the desktop shell; the outcome is not
  // looked at.
  virtual void openInShell(const std::string& pathOrAddress) { (void)pathOrAddress; }
};

}  // namespace gt
