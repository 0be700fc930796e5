#include "job/OpenWorkbooks.h"

#include <sys/stat.h>

#include "core/ApplicationTitle.h"
#include "core/PathHelpers.h"

namespace gt {
namespace {

std::string lockFileOf(const std::string& path) {
  const std::string folder = folderPathOf(path);
  return folder + ".~lock." + fileNameOfPath(path) + "#";
}

}  // namespace

std::optional<std::string> firstOpenWorkbook(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    struct stat lock {};
    if (!path.empty() && ::lstat(lockFileOf(path).c_str(), &lock) == 0) return path;
  }
  return std::nullopt;
}

std::string openWorkbookWarning(const std::string& path) {
  return "A workbook in the list is open in a spreadsheet program: " + fileNameOfPath(path) +
         ". It is recommended that you save and close it first.\r"
         "Changes not yet saved there are not in the file that is read.\r\n\r\n"
         "Would you like to proceed anyway?";
}

bool declinesOpenWorkbookWarning(Dialogs& dialogs, const std::string& path) {
  const Answer answer =
      dialogs.messageBox(openWorkbookWarning(path), Buttons::YesNo, Icon::None, applicationTitle());
  return answer != Answer::Yes;
}

}  // namespace gt
