#pragma once

// The paths a job saves its result workbooks under: the input's base name,
// "_Extracted." and the input's extension for separate files; "combined." and
// the first listed file's extension for the combined file. Names are joined
// by plain concatenation and then tidied of doubled separators. Only the
// file's own name gives the extension: a dot in a folder name never reaches a
// result's name.

#include <set>
#include <string>

#include "core/PathHelpers.h"
#include "job/JobRequest.h"
#include "job/ListedInputs.h"

namespace gt {

// folder is the chosen output folder's text, or folderPathOf of the input
// (of the first listed file, for the combined file) to save beside it.
// extension is the result's: the input's own, or, for an input named without
// one, the extension of the format it was read as.
std::string separateOutputPath(const std::string& folder, const std::string& inputPath,
                               const std::string& extension, char separator = kNativeSeparator);

std::string combinedOutputPath(const std::string& folder, const std::string& extension,
                               char separator = kNativeSeparator);

// Where a job saves its results: the folder of a listed file's result (the
// chosen folder, or the file's own), the path of its result, and the path of
// the combined file (in the folder of the first listed file's result). The
// one place a job works a result's path out.
std::string resultFolderFor(const JobRequest& request, const std::string& file);
std::string separateResultPath(const JobRequest& request, const std::string& file,
                               const std::string& extension);
std::string combinedResultPath(const JobRequest& request, const std::string& extension);

// Hands out the result paths of one job so that a job never overwrites its
// own work or its own inputs: a path that names a listed file, or a result
// this job already took, becomes "NAME (2).EXT", "(3)" and so on. An earlier
// result that is neither is replaced, so running a job again replaces the
// results of its earlier run.
class ResultPaths {
 public:
  explicit ResultPaths(const ListedInputs& inputs) : inputs_(inputs) {}

  std::string take(const std::string& wanted);

 private:
  bool isTaken(const std::string& path) const;

  const ListedInputs& inputs_;
  std::set<std::string> taken_;  // made absolute and tidied, as canonicalPath gives
};

}  // namespace gt
