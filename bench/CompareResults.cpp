// Compares two folders of results as a user sees them: the same files by
// name, the same sheets by name and order, the same displayed cell texts.
//
//   compare_results <expected folder> <actual folder>
//
// Prints each difference; exit 0 when there is none, 1 when there is, 2 for
// a usage error.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ResultCompare.h"

int main(int argc, char** argv) {
  if (argc != 3 || !std::filesystem::is_directory(argv[1]) ||
      !std::filesystem::is_directory(argv[2])) {
    std::fprintf(stderr, "usage: %s <expected folder> <actual folder>\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> differences = gt::bench::folderDifferences(argv[1], argv[2]);
  for (const std::string& difference : differences) std::printf("%s\n", difference.c_str());
  return differences.empty() ? 0 : 1;
}
