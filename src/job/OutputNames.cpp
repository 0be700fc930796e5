#include "job/OutputNames.h"

namespace gt {

std::string separateOutputPath(const std::string& folder, const std::string& inputPath,
                               char separator) {
  const std::string baseName = RemoveExtension(GetFileName(inputPath, separator));
  return NormalizeBackslashes(
      folder + separator + baseName + "_Extracted." + GetExtension(inputPath), separator);
}

std::string combinedOutputPath(const std::string& folder, const std::string& firstListedPath,
                               char separator) {
  return NormalizeBackslashes(folder + separator + "combined." + GetExtension(firstListedPath),
                              separator);
}

}  // namespace gt
