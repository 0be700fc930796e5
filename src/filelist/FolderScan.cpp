#include "filelist/FolderScan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "core/ErrorTrap.h"
#include "core/Failure.h"
#include "core/PathHelpers.h"
#include "core/text/Utf8.h"
#include "filelist/FolderListing.h"

namespace gt {
namespace {

constexpr std::size_t kPathLimit = 260;
constexpr long kPermissionDenied = 70;
constexpr long kPathNotFound = 76;
constexpr long kPathAccessError = 75;
constexpr int kHiddenSystemFolder = attribute::kHidden | attribute::kSystem | attribute::kDirectory;
constexpr int kHiddenSystemReparsePoint = kHiddenSystemFolder | attribute::kReparsePoint;
constexpr int kHiddenArchiveFile = attribute::kHidden | attribute::kArchive;

long errorCodeOf(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
      return kPermissionDenied;
    case ENOENT:
    case ENOTDIR:
      return kPathNotFound;
    default:
      return kPathAccessError;
  }
}

bool isRoot(const std::string& path) {
  return !path.empty() && path.find_first_not_of(kNativeSeparator) == std::string::npos;
}

// Hidden system folders, and hidden system reparse points, are neither
// entered nor listed; a root always is.
bool isEnterable(const std::string& folder) {
  if (isRoot(folder)) {
    return true;
  }
  const int attributes = FileAttributes(folder);
  return attributes != kHiddenSystemFolder && attributes != kHiddenSystemReparsePoint;
}

bool isSkippedSubfolderName(const std::string& name) {
  return text::characterCount(name) >= kPathLimit || HasUnsafeCharacters(name) ||
         name.find('?') != std::string::npos || name == "." || name == "..";
}

void letEventsRun(const EventPump& processEvents) {
  if (processEvents) {
    processEvents();
  }
}

using FolderIdentity = std::pair<dev_t, ino_t>;

// One breadth-first expansion. Besides the rules of the scan it remembers
// every folder it has put in a list, so that a symbolic link back up the
// tree (or to a folder already listed) is not followed a second time: a loop
// would otherwise multiply until the path limit ends it.
class SubfolderScan {
 public:
  SubfolderScan(ReportSink& reports, const EventPump& processEvents)
      : reports_(reports), processEvents_(processEvents) {}

  void remember(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
      firstVisit(folder);
    }
  }

  void run(std::vector<std::string>& folders, bool recurse) {
    ErrorTrap trap(reports_, std::string(kFolderScanLocator));
    std::vector<std::string> found;
    const std::vector<std::string> level = folders;
    for (const std::string& folder : level) {
      if (!trap.test(100, [&] { return isFolder(folder); })) {
        continue;
      }
      if (trap.test(102, [&] { return text::characterCount(folder) >= kPathLimit; })) {
        continue;
      }
      trap.step(104, [&] { letEventsRun(processEvents_); });
      if (trap.test(106, [&] { return isEnterable(folder); })) {
        trap.step(108, [&] { listSubfolders(folder, found, folders); });
      }
    }
    if (trap.test(110, [&] { return recurse && !found.empty(); })) {
      trap.step(112, [&] { run(found, true); });
    }
    for (const std::string& subfolder : found) {
      if (trap.test(114, [&] { return isFolder(subfolder); })) {
        trap.step(116, [&] { letEventsRun(processEvents_); });
        if (trap.test(118, [&] { return isEnterable(subfolder); })) {
          trap.step(120, [&] { folders.push_back(subfolder); });
        }
      }
    }
  }

 private:
  bool firstVisit(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
      return true;
    }
    return seen_.insert({status.st_dev, status.st_ino}).second;
  }

  // A folder that cannot be listed for want of rights, or that is gone,
  // leaves the folder list; any other failure ends its listing quietly.
  void listSubfolders(const std::string& folder, std::vector<std::string>& found,
                      std::vector<std::string>& folders) {
    const FolderListing listing = ListFolder(folder);
    if (listing.openError != 0) {
      const long code = errorCodeOf(listing.openError);
      if (code == kPermissionDenied || code == kPathNotFound) {
        const auto at = std::find(folders.begin(), folders.end(), folder);
        if (at != folders.end()) {
          folders.erase(at);
        }
      }
      return;
    }
    for (const FolderEntry& entry : listing.entries) {
      const std::string& name = entry.name;
      const std::string path = folder + name;
      if (!entry.mayBeFolder || !isFolder(path)) {
        continue;
      }
      letEventsRun(processEvents_);
      if (isSkippedSubfolderName(name) || !firstVisit(path)) {
        continue;
      }
      found.push_back(path + kNativeSeparator);
    }
  }

  ReportSink& reports_;
  const EventPump& processEvents_;
  std::set<FolderIdentity> seen_;
};

std::string withTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != kNativeSeparator) {
    folder.push_back(kNativeSeparator);
  }
  return folder;
}

}  // namespace

void GetSubDirectories2016(std::vector<std::string>& folders, bool recurse, ReportSink& reports,
                           const EventPump& processEvents) {
  SubfolderScan scan(reports, processEvents);
  scan.remember(folders);
  scan.run(folders, recurse);
}

std::vector<std::string> GetFilesInFolder(const std::string& folder, const std::string& pattern) {
  const std::string prefix = withTrailingSeparator(folder);
  const FolderListing listing = ListFolder(prefix);
  if (listing.openError != 0) {
    if (errorCodeOf(listing.openError) == kPathNotFound) {
      return {};
    }
    throw Failure(std::string(std::strerror(listing.openError)) + ": '" + folder + "'",
                  errorCodeOf(listing.openError));
  }
  std::vector<std::string> names;
  for (const FolderEntry& entry : listing.entries) {
    if (MatchesWildcard(entry.name, pattern) && IsOpenableFile(prefix + entry.name)) {
      names.push_back(entry.name);
    }
  }
  return names;
}

void AddFilesFromFolderTree(const std::string& folder, const std::string& pattern,
                            const AddEntry& add, ReportSink& reports,
                            const EventPump& processEvents, ErrorTrap* callerTrap) {
  std::vector<std::string> folders{folder + kNativeSeparator};
  GetSubDirectories2016(folders, true, reports, processEvents);
  for (std::string current : folders) {
    current.pop_back();
    std::vector<std::string> names;
    try {
      names = GetFilesInFolder(current, pattern);
    } catch (const std::exception& failure) {
      if (callerTrap != nullptr) {
        callerTrap->report(failure.what());
      }
      continue;
    }
    for (const std::string& name : names) {
      if (name.starts_with('~')) {
        continue;
      }
      const std::string path = current + kNativeSeparator + name;
      if (IsOpenableFile(path) && FileAttributes(path) != kHiddenArchiveFile) {
        add(tidySeparators(path));
      }
    }
  }
}

std::vector<std::string> ListFilesInFolderTree(const std::string& folder,
                                               const std::string& pattern, ReportSink& reports) {
  std::vector<std::string> paths;
  AddFilesFromFolderTree(
      folder, pattern, [&paths](const std::string& path) { paths.push_back(path); }, reports);
  return paths;
}

}  // namespace gt
