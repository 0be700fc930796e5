#include "cli/InputFiles.h"

#include <filesystem>
#include <system_error>

#include "core/PathHelpers.h"
#include "filelist/FolderScan.h"

namespace gt::cli {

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
    if (!IsFolder(absolute)) {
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
