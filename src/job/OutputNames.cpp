#include "job/OutputNames.h"

namespace gt {

std::string separateOutputPath(const std::string& folder, const std::string& inputPath,
                               const std::string& extension, char separator) {
  const std::string baseName = withoutExtension(fileNameOfPath(inputPath, separator));
  return tidySeparators(folder + separator + baseName + "_Extracted." + extension, separator);
}

std::string combinedOutputPath(const std::string& folder, const std::string& extension,
                               char separator) {
  return tidySeparators(folder + separator + "combined." + extension, separator);
}

std::string resultFolderFor(const JobRequest& request, const std::string& file) {
  return request.besideSource ? folderPathOf(file) : request.outputFolder;
}

std::string separateResultPath(const JobRequest& request, const std::string& file,
                               const std::string& extension) {
  return separateOutputPath(resultFolderFor(request, file), file, extension);
}

std::string combinedResultPath(const JobRequest& request, const std::string& extension) {
  return combinedOutputPath(resultFolderFor(request, request.files.front()), extension);
}

std::string ResultPaths::take(const std::string& wanted) {
  std::string path = wanted;
  const std::string name = fileNameOfPath(wanted);
  const std::string extension = fileNameExtension(wanted);
  const std::string stem = wanted.substr(0, wanted.size() - name.size()) + withoutExtension(name);
  for (int number = 2; isTaken(path); ++number) {
    path = stem + " (" + std::to_string(number) + ")" + (extension.empty() ? "" : ".") + extension;
  }
  taken_.insert(canonicalPath(path));
  return path;
}

bool ResultPaths::isTaken(const std::string& path) const {
  return inputs_.find(path) != nullptr || taken_.count(canonicalPath(path)) != 0;
}

}  // namespace gt
