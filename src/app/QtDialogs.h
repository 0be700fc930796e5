#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/Dialogs.h"

namespace gt::app {

// Message texts keep their carriage returns; only the widget that shows them
// turns "\r\n" and a lone "\r" into line breaks.
QString toDisplayText(const std::string& text);

// The open-file filter in the "Description|patterns" form, as Qt writes it:
// "Excel Files (*.xl*)|*.xl*" becomes "Excel Files (*.xl*)".
QString toQtFileFilter(const std::string& filter);

// The dialogs of the window program: modal Qt boxes and prompts owned by the
// main window, the Qt file and folder dialogs, and the desktop's opener.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
  void setOwner(QWidget* owner) { owner_ = owner; }

  Answer messageBox(const std::string& text, Buttons buttons, Icon icon,
                    const std::string& title) override;
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultAnswer) override;
  std::vector<std::string> openFiles(const std::string& title, const std::string& filter) override;
  std::string browseForFolder(const std::string& prompt, const std::string& initialFolder) override;
  void openInShell(const std::string& pathOrAddress) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace gt::app
