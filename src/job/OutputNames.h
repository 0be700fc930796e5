#pragma once

// The paths a job saves its result workbooks under: the input's base name,
// "_Extracted." and the input's extension for separate files; "combined." and
// the first listed file's extension for the combined file. Names are joined
// by plain concatenation and then tidied of doubled separators. Only the
// file's own name gives the extension: a dot in a folder name never reaches a
// result's name.

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/PathHelpers.h"
#include "job/JobRequest.h"
#include "job/ListedInputs.h"
#include "spreadsheet/io/ResultPlacement.h"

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

// The paths the job's results are wanted at, as far as the inputs' names
// tell (an input named without an extension is known only once it is read).
std::vector<std::string> expectedResultPaths(const JobRequest& request);

// The text shown when the chosen output folder is not one.
inline constexpr std::string_view kOutputFolderMissing =
    "Folder does not exist. Please select another folder.";

// Hands out the result paths of one job so that a job never overwrites its
// own work, its own inputs, or a file another program (a second run into the
// same folder) made while it ran: a path that names a listed file, a result
// this job already took, or a file made meanwhile becomes "NAME (2).EXT",
// "(3)" and so on. An earlier result that is none of these is replaced, so
// running a job again replaces the results of its earlier run.
class ResultPaths {
 public:
  // expected: the paths the job's results will be wanted at, as far as they
  // are known when the job starts; the files standing there and at their
  // numbered names now are the earlier results it may replace.
  explicit ResultPaths(const ListedInputs& inputs, const std::vector<std::string>& expected = {});

  std::string take(const std::string& wanted);

  // Takes a path as take does and has claim put the result there, given the
  // earlier file it may replace (none: only a free name will do); when claim
  // finds the name taken meanwhile, the next numbered name is tried. Returns
  // the path the result was put at.
  using Claim =
      std::function<bool(const std::string& path, const sheet::FileIdentity& replaceable)>;
  std::string place(const std::string& wanted, const Claim& claim);

 private:
  bool isTaken(const std::string& path) const;
  sheet::FileIdentity replaceableAt(const std::string& path) const;

  const ListedInputs& inputs_;
  std::set<std::string> taken_;  // made absolute and tidied, as canonicalPath gives
  // The files seen at the expected paths when the job started, by canonical path.
  std::map<std::string, sheet::FileIdentity> seen_;
  std::optional<timespec> runStart_;
  timespec jobStart_{};
};

}  // namespace gt
