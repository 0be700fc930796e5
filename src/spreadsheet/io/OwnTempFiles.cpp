#include "spreadsheet/io/OwnTempFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "spreadsheet/io/FileNames.h"

namespace gt::sheet {
namespace {

constexpr std::string_view kMark = ".glyphtrawl-";
constexpr std::size_t kRandomLength = 6;  // mkstemp's XXXXXX
constexpr std::size_t kBootLength = 8;
// A file of another boot may belong to a run on another machine that shares
// the folder; only one untouched this long is surely left over.
constexpr time_t kOtherBootAge = 60 * 60;

// The start of a process, in clock ticks since boot; empty when the process
// does not exist.
std::string startTimeOf(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return {};
  // The command name in parentheses may hold spaces: count after its end.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int index = 3; index <= 22 && fields >> field; ++index) {
    if (index == 22) return field;
  }
  return {};
}

// The first hex digits of this boot's id: differs after every boot.
std::string bootMark() {
  std::ifstream file("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(file, id);
  std::string mark;
  for (const char c : id) {
    if (std::isxdigit(static_cast<unsigned char>(c)) && mark.size() < kBootLength) mark += c;
  }
  return mark.size() == kBootLength ? mark : std::string(kBootLength, '0');
}

const std::string& ownMark() {
  static const std::string mark = [] {
    const std::string pid = std::to_string(::getpid());
    const std::string start = startTimeOf("self");
    return pid + "-" + bootMark() + "-" + (start.empty() ? "0" : start) + "-";
  }();
  return mark;
}

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool allAlphanumeric(std::string_view text) {
  for (const char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

struct MarkParts {
  std::string pid;
  std::string boot;
  std::string start;
};

// The parts of "PID-BOOT-START-XXXXXX" after the mark; nothing unless the
// text is exactly that.
std::optional<MarkParts> markPartsOf(std::string_view text) {
  MarkParts parts;
  std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  parts.pid = std::string(text.substr(0, dash));
  text.remove_prefix(dash + 1);
  dash = text.find('-');
  if (dash != kBootLength) return std::nullopt;
  parts.boot = std::string(text.substr(0, dash));
  text.remove_prefix(dash + 1);
  dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  parts.start = std::string(text.substr(0, dash));
  text.remove_prefix(dash + 1);
  if (!allDigits(parts.pid) || !allDigits(parts.start) || text.size() != kRandomLength ||
      !allAlphanumeric(text) || !allAlphanumeric(parts.boot)) {
    return std::nullopt;
  }
  return parts;
}

bool oldEnough(int folderFd, const std::string& name) {
  struct stat status {};
  if (::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return S_ISREG(status.st_mode) && std::time(nullptr) - status.st_mtime >= kOtherBootAge;
}

}  // namespace

std::string tempFilePatternBeside(const std::string& target) {
  // A dot name keeps the half-written file out of folder listings.
  return folderOf(target) + "/." + fileNameOf(target) + std::string(kMark) + ownMark() +
         std::string(kRandomLength, 'X');
}

TempFileMaker makerOfTempName(const std::string& name) {
  const std::size_t mark = name.rfind(kMark);
  if (name.empty() || name.front() != '.' || mark == std::string::npos || mark < 2) {
    return TempFileMaker::NotOurs;
  }
  const std::optional<MarkParts> parts =
      markPartsOf(std::string_view(name).substr(mark + kMark.size()));
  if (!parts) return TempFileMaker::NotOurs;
  if (parts->boot != bootMark()) return TempFileMaker::OfAnotherBoot;
  const std::string start = startTimeOf(parts->pid);
  return start.empty() || start != parts->start ? TempFileMaker::Gone : TempFileMaker::Running;
}

void removeOrphanedTempFilesOnce(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    const std::lock_guard lock(mutex);
    if (!swept.insert(folder).second) return;
  }
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return;
  DIR* listing = ::fdopendir(folderFd);
  if (listing == nullptr) {
    ::close(folderFd);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    const TempFileMaker maker = makerOfTempName(name);
    if (maker != TempFileMaker::Gone &&
        !(maker == TempFileMaker::OfAnotherBoot && oldEnough(folderFd, name))) {
      continue;
    }
    struct stat status {};
    // Only a plain file of our own pattern whose maker is gone: a temporary
    // file of ours that a run ended at once could not remove itself.
    if (::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
      ::unlinkat(folderFd, name.c_str(), 0);
    }
  }
  ::closedir(listing);  // closes folderFd too
}

}  // namespace gt::sheet
