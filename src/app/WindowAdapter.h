#pragma once

#include <QElapsedTimer>

#include "filelist/FileListView.h"
#include "job/JobWindow.h"

namespace gt::app {

class Form1;

// The main window as the job and the list handlers see it: the option
// controls, the list, the progress bar and the window pointer.
class WindowAdapter : public JobWindow, public FileListWindow {
 public:
  // Long work asks often; events really run at most this often.
  static constexpr int kEventIntervalMs = 20;

  explicit WindowAdapter(Form1& form);

  bool separateFilesSelected() override;
  bool combinedFileSelected() override;
  void setProgressText(const std::string& text) override;
  void refresh() override;
  void processEvents() override;

  int ruleIndex() override;
  bool saveToFolderSelected() override;
  bool saveBesideSourceSelected() override;
  std::string outputFolderText() override;
  int fileCount() override;
  std::string fileText(int position) override;
  void setProgressValue(int value) override;
  void setBusy(bool busy) override;

  bool isBusy() const override;
  void showDefaultPointer() override;

 private:
  Form1& form_;
  QElapsedTimer sinceEvents_;
};

// The progress bar shows its format text with "%" starting a placeholder; a
// caption is shown as it is, so its own "%" signs are doubled.
QString progressBarFormat(const std::string& caption);

}  // namespace gt::app
