#pragma once

// The paths a job saves its result workbooks under: the input's base name,
// "_Extracted." and the input's extension for separate files; "combined." and
// the first listed file's extension for the combined file. Names are joined
// by plain concatenation and then tidied of doubled separators.

#include <string>

#include "core/PathHelpers.h"

namespace gt {

// folder is the chosen output folder's text, or GetFolderPath of the input
// (of the first listed file, for the combined file) to save beside it.
std::string separateOutputPath(const std::string& folder, const std::string& inputPath,
                               char separator = kNativeSeparator);

std::string combinedOutputPath(const std::string& folder, const std::string& firstListedPath,
                               char separator = kNativeSeparator);

}  // namespace gt
