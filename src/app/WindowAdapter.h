#pragma once

#include <QElapsedTimer>
#include <QRadioButton>

#include "filelist/FileListView.h"
#include "job/JobWindow.h"

namespace gt::app {

class Form1;

// The main window as the job, the option handlers and the list handlers see
// it: the option controls, the list, the progress bar and the window pointer.
class WindowAdapter : public JobWindow, public FileListWindow {
 public:
  // Long work asks often; events really run at most this often.
  static constexpr int kEventIntervalMs = 20;

  explicit WindowAdapter(Form1& form);

  void setProgressText(const std::string& text) override;
  void refresh() override;
  void processEvents() override;

  int fileCount() const override;
  std::string fileText(int position) const override;
  void setProgressValue(int value) override;
  void setBusy(bool busy) override;

  int ruleIndex() const override;
  int ruleCount() const override;
  bool isSelected(JobOption option) const override;
  std::string folderText() const override;
  void showRuleIndex(int index) override;
  void showSelected(JobOption option, bool selected) override;
  void showFolderText(const std::string& text) override;
  void enableFolderBox(bool enabled) override;

  bool isBusy() const override;
  void showDefaultPointer() override;

 private:
  QRadioButton* optionButton(JobOption option) const;

  Form1& form_;
  QElapsedTimer sinceEvents_;
};

// The progress bar shows its format text with "%" starting a placeholder; a
// caption is shown as it is, so its own "%" signs are doubled.
QString progressBarFormat(const std::string& caption);

}  // namespace gt::app
