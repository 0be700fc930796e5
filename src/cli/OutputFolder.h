#pragma once

#include <optional>
#include <string>

namespace gt::cli {

// Why results cannot be saved into folder: it does not exist, is no folder,
// or this user may not create files in it. Nothing when it can take them.
// Asked before any file is read, so that a run that could save nothing ends
// as a usage error instead of a failure reported for every file.
std::optional<std::string> outputFolderProblem(const std::string& folder);

}  // namespace gt::cli
