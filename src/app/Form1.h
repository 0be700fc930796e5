#pragma once

#include <QCursor>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/Dialogs.h"
#include "core/ErrorTrap.h"
#include "core/ReportSink.h"
#include "core/SettingsStore.h"
#include "job/OpenWorkbooks.h"
#include "spreadsheet/Spreadsheet.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace gt {
class ExtractionJob;
class FileListHandlers;
class JobOptions;
class StoredChoices;
}  // namespace gt

namespace gt::app {

class ListWidgetAdapter;
class WindowAdapter;

// What the window works with, handed in so that tests run the real window
// against a temporary store, scripted dialogs and a chosen engine.
struct Form1Services {
  SettingsStore& settings;
  Dialogs& dialogs;
  ReportSink& reports;
  sheet::ApplicationFactory& applications;
  std::function<int()> drawStartNumber;  // a whole number from 1 to 100
  std::string programFolder;             // the program's folder, no trailing separator
  std::string homePage;                  // the address opened about once in a hundred starts
  // Which listed workbook, or result a job would replace, a spreadsheet
  // program has open; empty: the real test.
  OpenWorkbookTest openWorkbooks;
};

// The controls of the main window, by their names.
struct Form1Controls {
  QTreeWidget* ListView1 = nullptr;
  QPushButton* PushButton1 = nullptr;
  QPushButton* PushButton2 = nullptr;
  QPushButton* PushButton3 = nullptr;
  QPushButton* PushButton4 = nullptr;
  QPushButton* PushButton6 = nullptr;
  QPushButton* PushButton7 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QGroupBox* Frame5 = nullptr;
  QGroupBox* Frame6 = nullptr;
  QComboBox* Combo1 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QRadioButton* Option3 = nullptr;
  QRadioButton* Option4 = nullptr;
  QLineEdit* Text1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
};

// The window pointer: the arrow, the hourglass while long work runs, and the
// hand over the push buttons.
enum class WindowPointer { Default, Busy, Hand };

// The main window. Its load handler prepares everything before the window is
// shown; every control's handler works through the services.
class Form1 : public QWidget {
 public:
  explicit Form1(Form1Services services, QWidget* parent = nullptr);
  ~Form1() override;

  // False when no spreadsheet application can be created: the advice has been
  // shown and the program must end without showing the window.
  bool Form_Load();

  const Form1Controls& controls() const { return controls_; }
  FileListHandlers& fileList() { return *fileList_; }
  ExtractionJob& job() { return *job_; }
  const std::string& title() const { return title_; }

  void setPointer(WindowPointer pointer);
  bool isBusy() const;
  // The image that the hand pointer shows.
  const QCursor& handPointer() const { return handPointer_; }

  // "Start Extracting".
  void PushButton7_Click();

  // True while a handler that lets events run in between its steps is running.
  bool longWorkRunning() const { return longWorkDepth_ > 0; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void connectHandlers();
  void connectFileList();
  void setUpHoverRule();
  bool listEvent(QEvent* event);
  bool listKeyEvent(QEvent* event);
  void runLongWork(const std::function<void()>& handler);

  void ApplySkin();
  void loadHandPointer(const std::string& path);
  void buildSampleSnapshot();

  std::string pathBesideProgram(std::string_view name) const;

  Form1Services services_;
  Form1Controls controls_;
  std::string title_;
  QCursor handPointer_;
  int longWorkDepth_ = 0;
  std::unique_ptr<StoredChoices> stored_;
  std::unique_ptr<WindowAdapter> window_;
  std::unique_ptr<JobOptions> options_;
  std::unique_ptr<ListWidgetAdapter> listView_;
  std::unique_ptr<FileListHandlers> fileList_;
  std::unique_ptr<ExtractionJob> job_;
};

// The default output folder, followed by the separator: the desktop folder
// when there is one, else the home folder.
std::string GetDesktopFolder();

}  // namespace gt::app
