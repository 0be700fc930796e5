#include "job/Instance.h"

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>

#include "core/ApplicationTitle.h"

namespace gt::sheet {
namespace fs = std::filesystem;

const char kExcelOpenWarning[] =
    "Excel may be open. It is recommended that you close Excel first.\r"
    "Use Ctrl+Alt+Del > Task Manager > EXCEL.EXE if necessary.\r\n\r\n"
    "Would you like to proceed anyway?";

const char kExcelInstanceAdvice[] =
    "Error 842001. A normal instance of Excel could not be created.\r\n\r\n"
    "1. Please make sure Excel is installed on this computer.\r\n\r\n"
    "2. Please open Excel normally and make sure a blank spreadsheet opens immediately without "
    "any interrupting window (such as an Excel file recovery window).\r\n\r\n"
    "3. Please make sure that when you double-click on a XLS or XLSX file that Excel opens "
    "normally without any interrupting messages.\r\n\r\n"
    "4. All versions of Excel are supported by this software except for the rare Excel Starter "
    "and Student editions.";

const char kExcelNotInstalledMessage[] =
    "Excel is not installed on this computer. You need to have it installed to use this software "
    "without error.";

namespace {

// The process name that LibreOffice's office runs under, whatever program
// started it (soffice, libreoffice, localc).
constexpr std::string_view kOfficeProcessName = "soffice.bin";

bool isProcessFolderName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string firstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

bool isOfficeProcess(const fs::path& process) {
  if (firstLine(process / "comm") == kOfficeProcessName) return true;
  std::error_code error;
  const fs::path program = fs::read_symlink(process / "exe", error);
  // A program replaced while running shows as "soffice.bin (deleted)".
  const std::string name = error ? std::string() : program.filename().string();
  return name == kOfficeProcessName || name.rfind(std::string(kOfficeProcessName) + " ", 0) == 0;
}

// The real user id from the "Uid:" line of the status file.
bool isOwnedByUser(const fs::path& process, uid_t user) {
  std::ifstream status(process / "status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Uid:", 0) != 0) continue;
    std::istringstream fields(line.substr(4));
    long long realUid = -1;
    return (fields >> realUid) && realUid == static_cast<long long>(user);
  }
  return false;
}

// Creates and drops the application; false when that fails or yields nothing.
bool canCreate(ApplicationFactory& factory) {
  try {
    return factory.create() != nullptr;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool isExcelRunning(const std::string& procRoot) {
  try {
    const uid_t user = getuid();
    std::error_code error;
    for (fs::directory_iterator it(procRoot, error), end; !error && it != end;
         it.increment(error)) {
      const fs::path process = it->path();
      if (!isProcessFolderName(process.filename().string())) continue;
      if (isOfficeProcess(process) && isOwnedByUser(process, user)) return true;
    }
  } catch (const std::exception&) {
    // Processes come and go while the table is read; looking is best effort.
  }
  return false;
}

bool cancelIfExcelOpen(Dialogs& dialogs, bool excelRunning) {
  if (!excelRunning) return false;
  const Answer answer =
      dialogs.messageBox(kExcelOpenWarning, Buttons::YesNo, Icon::None, applicationTitle());
  return answer != Answer::Yes;
}

bool cancelIfExcelOpen(Dialogs& dialogs) {
  return cancelIfExcelOpen(dialogs, isExcelRunning());
}

bool checkExcelInstance(ApplicationFactory& factory, Dialogs& dialogs) {
  if (canCreate(factory)) return true;
  dialogs.messageBox(kExcelInstanceAdvice, Buttons::Ok, Icon::None, applicationTitle());
  return false;
}

bool SaveResultsAsExcelFileIsExcelInstalled(ApplicationFactory& factory, Dialogs& dialogs) {
  if (canCreate(factory)) return true;
  dialogs.messageBox(kExcelNotInstalledMessage, Buttons::Ok, Icon::None, applicationTitle());
  return false;
}

}  // namespace gt::sheet
