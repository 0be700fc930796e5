#include "job/OutputNames.h"

#include "core/Failure.h"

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

std::vector<std::string> expectedResultPaths(const JobRequest& request) {
  std::vector<std::string> paths;
  if (request.combinedFile) {
    const std::string extension = fileNameExtension(request.files.front());
    if (!extension.empty()) paths.push_back(combinedResultPath(request, extension));
    return paths;
  }
  for (const std::string& file : request.files) {
    const std::string extension = fileNameExtension(file);
    if (!extension.empty()) paths.push_back(separateResultPath(request, file, extension));
  }
  return paths;
}

namespace {

// A folder where this many names were each taken just before we could take
// them is being filled by something we cannot keep pace with.
constexpr int kMostNamesTried = 1000;

// "NAME (number).EXT" for number 2 and up.
std::string numberedPath(const std::string& wanted, int number) {
  if (number < 2) return wanted;
  const std::string name = fileNameOfPath(wanted);
  const std::string extension = fileNameExtension(wanted);
  const std::string stem = wanted.substr(0, wanted.size() - name.size()) + withoutExtension(name);
  return stem + " (" + std::to_string(number) + ")" + (extension.empty() ? "" : ".") + extension;
}

bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

ResultPaths::ResultPaths(const ListedInputs& inputs, const std::vector<std::string>& expected)
    : inputs_(inputs), runStart_(sheet::runStart()), jobStart_(sheet::fileClockNow()) {
  for (const std::string& wanted : expected) {
    // The numbered names too, up to the first free one: a job that numbers
    // its results replaces those of its earlier run.
    for (int number = 1;; ++number) {
      const std::string path = numberedPath(wanted, number);
      const sheet::FileIdentity identity = sheet::identityOf(path);
      seen_.emplace(canonicalPath(path), identity);
      if (!identity.exists) break;
    }
  }
}

std::string ResultPaths::take(const std::string& wanted) {
  std::string path = wanted;
  for (int number = 2; isTaken(path); ++number) path = numberedPath(wanted, number);
  taken_.insert(canonicalPath(path));
  return path;
}

std::string ResultPaths::place(const std::string& wanted, const Claim& claim) {
  for (int tries = 0; tries < kMostNamesTried; ++tries) {
    // A name found taken stays among taken_, so the next take numbers on.
    const std::string path = take(wanted);
    if (claim(path, replaceableAt(path))) return path;
  }
  throw Failure("Cannot save '" + fileNameOfPath(wanted) +
                "': other programs keep taking its name");
}

bool ResultPaths::isTaken(const std::string& path) const {
  return inputs_.find(path) != nullptr || taken_.count(canonicalPath(path)) != 0;
}

// The file seen at a path when the job started, or, for a path not known
// then (the result of an input named without an extension) or not to be
// looked at then, the file there now; either only when it last changed
// before the run started, so that it cannot be a result another run made
// meanwhile. A job of the window, which sets no run start, replaces what
// it saw when it started.
sheet::FileIdentity ResultPaths::replaceableAt(const std::string& path) const {
  const auto seen = seen_.find(canonicalPath(path));
  const bool seenAtStart = seen != seen_.end() && seen->second.unexamined == 0;
  if (seenAtStart && !runStart_) return seen->second;
  const sheet::FileIdentity identity = seenAtStart ? seen->second : sheet::identityOf(path);
  const timespec cutoff = runStart_.value_or(jobStart_);
  return identity.exists && before(identity.changed, cutoff) ? identity : sheet::FileIdentity{};
}

}  // namespace gt
