#include <sys/stat.h>

#include "core/Dialogs.h"
#include "core/ErrorTrap.h"
#include "core/Failure.h"
#include "core/Locators.h"
#include "core/PathHelpers.h"
#include "filelist/FileListHandlers.h"
#include "filelist/FolderScan.h"

namespace gt {
namespace {

constexpr char kOpenDialogTitle[] = "Add File(s) - Hold Ctrl to select multiple files";
// The second filter offers every format the engine reads.
constexpr char kOpenDialogFilter[] =
    "Excel Files (*.xl*)|*.xl*|All workbooks (*.xl* *.ods *.fods *.csv *.txt)|"
    "*.xl*;*.ods;*.fods;*.csv;*.txt";
constexpr char kExtensionPrompt[] =
    "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc "
    "files, etc.)";
constexpr char kFolderPrompt[] = "Please select folder:";

// A dropped path that is gone by the time the drop is handled is skipped.
bool stillThere(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

std::string folderOf(const std::string& path) {
  std::string folder = folderPathOf(path);
  if (folder.size() > 1 && folder.back() == kNativeSeparator) {
    folder.pop_back();
  }
  return folder;
}

}  // namespace

void FileListHandlers::addFilesFromDialog() {
  ErrorTrap trap(seams_.reports, locators::locatorOf(locators::kAddFiles));
  std::vector<std::string> paths;
  trap.step(100, [&] { paths = seams_.dialogs.openFiles(kOpenDialogTitle, kOpenDialogFilter); });
  if (paths.empty()) {
    return;
  }
  if (paths.size() == 1) {
    trap.step(102, [&] { seams_.list.add(paths.front()); });
    return;
  }
  for (const std::string& path : paths) {
    trap.step(104, [&] {
      const std::string joined = folderOf(path) + kNativeSeparator + fileNameOfPath(path);
      seams_.list.add(tidySeparators(joined));
    });
  }
}

bool FileListHandlers::acceptsDrop(bool offersFileList) const {
  return offersFileList;
}

void FileListHandlers::addDroppedPaths(const std::vector<std::string>& paths) {
  FileListView& list = seams_.list;
  const AddEntry add = [&list](const std::string& path) { list.add(path); };
  const EventPump pump = [this] { seams_.window.processEvents(); };
  for (const std::string& path : paths) {
    if (isFolder(path)) {
      AddFilesFromFolderTree(path, "*.*", add, seams_.reports, pump);
    } else if (stillThere(path)) {
      list.add(path);
    }
  }
}

void FileListHandlers::addFilesFromFolder() {
  ErrorTrap trap(seams_.reports, locators::locatorOf(locators::kAddFolderFiles));
  std::string extension;
  std::string folder;
  trap.step(100, [&] {
    extension =
        seams_.dialogs.inputBox(kExtensionPrompt, seams_.applicationTitle, choices_.scanExtension())
            .value_or("");
  });
  if (trap.test(102, [&] { return extension.empty(); })) {
    return;
  }
  trap.step(104, [&] { choices_.setScanExtension(extension); });
  trap.step(106, [&] {
    folder = seams_.dialogs.browseForFolder(kFolderPrompt, choices_.lastScanFolder());
  });
  if (trap.test(333, [&] { return folder.empty(); })) {
    return;
  }
  trap.step(334, [&] { choices_.setLastScanFolder(folder); });
  trap.step(108, [&] { seams_.window.setBusy(true); });
  trap.step(110, [&] {
    FileListView& list = seams_.list;
    AddFilesFromFolderTree(
        folder, "*." + extension, [&list](const std::string& path) { list.add(path); },
        seams_.reports, [this] { seams_.window.processEvents(); }, &trap);
  });
  trap.step(112, [&] { seams_.window.setBusy(false); });
}

}  // namespace gt
