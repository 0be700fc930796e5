#pragma once

// The job options as the window shows them: the rule list, the four option
// buttons, the output folder box. The option handlers read and set them
// through this face, so each handler runs without a window.

#include <string>

namespace gt {

enum class JobOption {
  SeparateFiles,  // one result per listed file
  CombinedFile,   // one combined result
  IntoFolder,     // results into the output folder
  BesideSource,   // results beside each listed file
};

class OptionsView {
 public:
  virtual ~OptionsView() = default;

  virtual int ruleIndex() const = 0;  // -1 for none
  virtual int ruleCount() const = 0;
  virtual bool isSelected(JobOption option) const = 0;
  virtual std::string folderText() const = 0;

  // These show a value without raising the handler the user's change raises.
  virtual void showRuleIndex(int index) = 0;
  // A button is cleared even when it is the selected one of its pair, so a
  // store that selects neither shows neither.
  virtual void showSelected(JobOption option, bool selected) = 0;
  virtual void showFolderText(const std::string& text) = 0;
  virtual void enableFolderBox(bool enabled) = 0;
};

}  // namespace gt
