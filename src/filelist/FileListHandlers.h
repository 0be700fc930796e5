#pragma once

#include <string>
#include <vector>

#include "core/StoredChoices.h"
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
// sample files). The window hands each of its list events to one method.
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
  void keyPressed(int keyCode, int modifiers);  // 46 is Delete
  void entryDoubleClicked();
  void clearList();

  // Reordering by dragging an entry over the others: the press starts the
  // drag, the entry pressed is the one dragged, the release ends it.
  void pointerPressed();
  void entryPressed();
  // hitPosition: the entry under the pointer, 0 over empty space or the header.
  void pointerMoved(int hitPosition, DragEdge edge);
  void pointerReleased();

  // Adding: chosen in the file dialog, dropped (folders are scanned whole),
  // every file of one extension in a folder tree, the sample files.
  void addFilesFromDialog();
  // True when the dragged data may be dropped: only a list of files does.
  bool acceptsDrop(bool offersFileList) const;
  void addDroppedPaths(const std::vector<std::string>& paths);
  void addFilesFromFolder();
  void addSampleFiles();
  // Appends the recorded samples that exist and are not listed yet, then
  // offers to open the samples folder; failures propagate to the caller.
  void loadSampleFiles();

  bool dragActive() const { return dragActive_; }
  int dragItem() const { return dragItem_; }

 private:
  bool removeSelectedIfIdle();

  Seams seams_;
  StoredChoices choices_;
  bool dragActive_ = false;
  int dragItem_ = 0;  // position of the dragged entry, 0 for none
};

}  // namespace gt
