#include "spreadsheet/TempFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/Failure.h"

namespace gt::sheet {
namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TempFileBeside::TempFileBeside(const std::string& target, const std::string& failurePrefix) {
  // A dot name keeps the half-written file out of folder listings.
  std::string pattern = folderOf(target) + "/." + fileNameOf(target) + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    throw Failure(failurePrefix + "the folder '" + folderOf(target) + "' takes no new file (" +
                  std::strerror(errno) + ")");
  }
  // mkstemp makes the file private; the saved workbook gets the usual rights.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, static_cast<mode_t>(0666 & ~mask));
  close(fd);
  path_ = pattern;
  unfinished_.track(path_);
}

TempFileBeside::~TempFileBeside() {
  if (!done_) std::remove(path_.c_str());
}

void TempFileBeside::renameOver(const std::string& target, const std::string& failurePrefix) {
  if (std::rename(path_.c_str(), target.c_str()) != 0) {
    throw Failure(failurePrefix + "the finished file cannot replace it (" + std::strerror(errno) +
                  ")");
  }
  done_ = true;
  unfinished_.release();
}

TempFolder::TempFolder() {
  std::error_code error;
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / "glyphtrawl-XXXXXX").string();
  if (error || mkdtemp(pattern.data()) == nullptr)
    throw Failure(std::string("No temporary folder can be made (") + std::strerror(errno) + ")");
  path_ = pattern;
  unfinished_.track(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace gt::sheet
