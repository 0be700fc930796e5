#include "cli/InputFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "core/Failure.h"
#include "core/PathHelpers.h"
#include "filelist/FolderScan.h"

namespace gt::cli {

std::vector<std::string> readPathList(const std::string& listFile, bool nulSeparated) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (listFile != "-") {
    file.open(listFile, std::ios::binary);
    if (!file) {
      throw Failure("The list of files '" + listFile + "' cannot be read (" + std::strerror(errno) +
                    ")");
    }
    in = &file;
  }
  const char separator = nulSeparated ? '\0' : '\n';
  std::vector<std::string> paths;
  for (std::string path; std::getline(*in, path, separator);) {
    if (!nulSeparated && !path.empty() && path.back() == '\r') path.pop_back();
    if (!path.empty()) paths.push_back(std::move(path));
  }
  // Standard input reads through C's stdio, which keeps its errors there.
  if (in->bad() || (in == &std::cin && std::ferror(stdin) != 0)) {
    const std::string name = listFile == "-" ? "on standard input" : "'" + listFile + "'";
    throw Failure("The list of files " + name + " cannot be read to its end (" +
                  std::strerror(errno) + ")");
  }
  return paths;
}

std::string absolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  std::string normal = absolute.lexically_normal().string();
  // A folder keeps no trailing separator, except the root.
  if (normal.size() > 1 && normal.back() == kNativeSeparator) normal.pop_back();
  return normal;
}

std::vector<std::string> collectInputFiles(const std::vector<std::string>& paths,
                                           const std::optional<std::string>& extension,
                                           ReportSink& reports) {
  const std::string pattern = extension ? "*." + *extension : "*.*";
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    const std::string absolute = absolutePath(path);
    if (!isFolder(absolute)) {
      files.push_back(absolute);
      continue;
    }
    for (std::string& found : ListFilesInFolderTree(absolute, pattern, reports)) {
      files.push_back(std::move(found));
    }
  }
  return files;
}

}  // namespace gt::cli
