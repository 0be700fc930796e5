#include "cli/OutputFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gt::cli {

std::optional<std::string> outputFolderProblem(const std::string& folder) {
  const std::string named = "the output folder '" + folder + "'";
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) {
    if (errno == ENOENT) return named + " does not exist";
    return named + " cannot be examined (" + std::strerror(errno) + ")";
  }
  if (!S_ISDIR(status.st_mode)) return named + " is not a folder";
  // Creating a file in a folder takes the rights to write into it and to
  // pass through it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return named + " cannot be written to (" + std::strerror(errno) + ")";
  }
  return std::nullopt;
}

}  // namespace gt::cli
