#include "core/PathHelpers.h"

#include <sys/stat.h>

#include <cstddef>

namespace gt {
namespace {

// Copies text into result with every non-overlapping pair of separators made
// one. The pass does not look at its own output: three in a row become two.
void appendWithPairsCollapsed(std::string_view text, char separator, std::string& result) {
  std::size_t at = 0;
  while (at < text.size()) {
    result.push_back(text[at]);
    const bool pair = text[at] == separator && at + 1 < text.size() && text[at + 1] == separator;
    at += pair ? 2 : 1;
  }
}

// Position of the last '.', when it stands after the first character.
std::size_t extensionDot(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

}  // namespace

std::string fileNameOfPath(std::string_view path, char separator) {
  const std::size_t last = path.rfind(separator);
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string folderPathOf(std::string_view path, char separator) {
  const std::size_t last = path.rfind(separator);
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string withoutExtension(std::string_view path) {
  const std::size_t dot = extensionDot(path);
  return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string extensionOfPath(std::string_view path) {
  const std::size_t dot = extensionDot(path);
  return std::string(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

std::string fileNameExtension(const std::string& path, char separator) {
  const std::string name = fileNameOfPath(path, separator);
  const std::string extension = extensionOfPath(name);
  return extension == name ? std::string() : extension;
}

std::string withExtension(const std::string& path, const std::string& extension, char separator) {
  const std::string name = fileNameOfPath(path, separator);
  return path.substr(0, path.size() - name.size()) + withoutExtension(name) + "." + extension;
}

std::string tidySeparators(std::string_view path, char separator) {
  std::string result;
  result.reserve(path.size() + 1);
  if (path.empty() || path.front() != separator) {
    appendWithPairsCollapsed(path, separator, result);
    return result;
  }
  // A leading run of separators is a network-path prefix where the separator
  // is the backslash, and keeps two; on POSIX it is the root and keeps one.
  const std::size_t rest = path.find_first_not_of(separator);
  result.append(separator == '\\' ? 2 : 1, separator);
  if (rest != std::string_view::npos) {
    appendWithPairsCollapsed(path.substr(rest), separator, result);
  }
  return result;
}

bool pathExists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

bool isFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace gt
