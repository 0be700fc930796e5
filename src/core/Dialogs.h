#pragma once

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

  // The typed answer; the empty text when the user cancelled.
  virtual std::string inputBox(const std::string& prompt, const std::string& title,
                               const std::string& defaultAnswer) = 0;
};

}  // namespace gt
