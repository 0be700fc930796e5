#pragma once

// The folder-scan module `AddFolder`: a folder tree turned breadth-first into
// file paths, one folder's files for a wildcard pattern, and the tests the
// scan applies to names and files.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gt {

class ErrorTrap;
class ReportSink;

// Receives each qualifying file path, in scan order.
using AddEntry = std::function<void(const std::string& path)>;
// Lets the window's events run once; may be empty.
using EventPump = std::function<void()>;

inline constexpr std::string_view kFolderScanLocator =
    "in Pellomar2021/08/31.AddFolder.GetSubDirectories2016 ";

// Appends the qualifying files of folder and of all its subfolders, folder by
// folder breadth-first: names that match pattern, do not begin with "~", open
// as existing files and are not exactly hidden plus archive (34). A folder
// whose files cannot be listed contributes none; the failure goes to
// callerTrap when there is one.
void AddFilesFromFolderTree(const std::string& folder, const std::string& pattern,
                            const AddEntry& add, ReportSink& reports,
                            const EventPump& processEvents = {}, ErrorTrap* callerTrap = nullptr);

// Convenience for callers without a window: the qualifying paths as a list.
std::vector<std::string> ListFilesInFolderTree(const std::string& folder,
                                               const std::string& pattern, ReportSink& reports);

// Appends to folders (each held with a trailing separator) every subfolder at
// any depth, breadth-first. Folders that cannot be listed are taken out of
// the list; other failures are reported under kFolderScanLocator.
void GetSubDirectories2016(std::vector<std::string>& folders, bool recurse, ReportSink& reports,
                           const EventPump& processEvents = {});

// The names of the files (never folders) of folder that match pattern and
// pass IsOpenableFile, hidden ones included, in the file system's index
// order (case-insensitive name order). A folder that does not exist has
// none; a folder that exists but cannot be listed throws gt::Failure.
std::vector<std::string> GetFilesInFolder(const std::string& folder, const std::string& pattern);

// Wildcard matching as the platform's file matching does it: "*" any run,
// "?" one character, without regard to case; "*.*" matches every name, a
// pattern ending in ".*" or "." also matches names without an extension, and
// "*." with a three-character extension also matches longer extensions that
// begin with it ("*.xls" finds .xls, .xlsx, .xlsm and .xlsb).
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// A name is unsafe when a character code is below 32, from 127 to 159, or is
// "?", or when its bytes are not valid UTF-8.
bool HasUnsafeCharacters(std::string_view name);

// True when the path exists (links followed) and is not a folder.
bool IsOpenableFile(const std::string& path);

// Attribute bits, in the scripting runtime's values.
namespace attribute {
inline constexpr int kReadOnly = 1;  // the owner may not write
inline constexpr int kHidden = 2;    // the name begins with "."
inline constexpr int kSystem = 4;    // never set here
inline constexpr int kDirectory = 16;
inline constexpr int kArchive = 32;         // a regular file
inline constexpr int kReparsePoint = 1024;  // a symbolic link
}  // namespace attribute

// The path's attribute bits; -1 when the path cannot be examined.
int FileAttributes(const std::string& path);

}  // namespace gt
