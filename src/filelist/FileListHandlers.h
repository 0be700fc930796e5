#pragma once

#include <string>
#include <vector>

#include "filelist/FileListView.h"

namespace gt {

class Dialogs;
class ReportSink;
class SettingsStore;

// Where the pointer stands while an entry is dragged inside the list: within
// one row of the list's top or bottom edge, or elsewhere.
enum class DragEdge { None, NearTop, NearBottom };

// The main window's file list handlers: removing, clearing and reordering
// entries, and the four ways of adding them (file dialog, drop, folder scan,
// sample files). Each method is one handler of `Form1`.
class FileListHandlers {
 public:
  struct Seams {
    FileListView& list;
    FileListWindow& window;
    Dialogs& dialogs;
    ReportSink& reports;
    SettingsStore& settings;
    std::string programFolder;     // no trailing separator
    std::string applicationTitle;  // caption of boxes that name no title
  };

  explicit FileListHandlers(Seams seams);

  // Removing and clearing; all refused while the window is busy.
  void ListView1_KeyDown(int keyCode, int modifiers);  // 46 is Delete
  void ListView1_DblClick();
  void PushButton1_Click();  // "Clear List"

  // Reordering by dragging an entry over the others.
  void ListView1_MouseDown();
  void ListView1_ItemClick();
  // hitPosition: the entry under the pointer, 0 over empty space or the header.
  void ListView1_MouseMove(int hitPosition, DragEdge edge);
  void ListView1_MouseUp();

  void PushButton3_Click();  // "Add Excel File(s)"
  // True when the dragged data may be dropped: only a list of files does.
  bool ListView1_OLEDragOver(bool offersFileList) const;
  void ListView1_OLEDragDrop(const std::vector<std::string>& paths);
  void PushButton6_Click();  // "Add All Excel File(s) In Folder"
  void PushButton2_Click();  // "Load Sample/Example Files"
  // Appends the recorded samples that exist and are not listed yet, then
  // offers to open the samples folder.
  void LoadSampleFiles();

  bool dragActive() const { return dragActive_; }
  int dragItem() const { return dragItem_; }

 private:
  bool removeSelectedIfIdle();
  void addFromDialog();

  Seams seams_;
  bool dragActive_ = false;
  int dragItem_ = 0;  // position of the dragged entry, 0 for none
};

}  // namespace gt
