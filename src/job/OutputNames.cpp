#include "job/OutputNames.h"

namespace gt {

std::string fileNameExtension(const std::string& path, char separator) {
  const std::string name = GetFileName(path, separator);
  const std::string extension = GetExtension(name);
  return extension == name ? std::string() : extension;
}

std::string separateOutputPath(const std::string& folder, const std::string& inputPath,
                               const std::string& extension, char separator) {
  const std::string baseName = RemoveExtension(GetFileName(inputPath, separator));
  return NormalizeBackslashes(folder + separator + baseName + "_Extracted." + extension, separator);
}

std::string combinedOutputPath(const std::string& folder, const std::string& extension,
                               char separator) {
  return NormalizeBackslashes(folder + separator + "combined." + extension, separator);
}

std::string withExtension(const std::string& path, const std::string& extension, char separator) {
  const std::string name = GetFileName(path, separator);
  return path.substr(0, path.size() - name.size()) + RemoveExtension(name) + "." + extension;
}

std::string ResultPaths::take(const std::string& wanted) {
  std::string path = wanted;
  const std::string name = GetFileName(wanted);
  const std::string extension = fileNameExtension(wanted);
  const std::string stem = wanted.substr(0, wanted.size() - name.size()) + RemoveExtension(name);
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
