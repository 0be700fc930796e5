#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ReportSink.h"

namespace gt::cli {

// The job's file list from the command line's PATHs, in order: a file as an
// absolute path (output names are formed beside it), a folder as the files
// of its whole tree that the folder scan finds for "*." and the extension
// ("*.*", every file, without one).
std::vector<std::string> collectInputFiles(const std::vector<std::string>& paths,
                                           const std::optional<std::string>& extension,
                                           ReportSink& reports);

// The path made absolute, "." and ".." resolved by name; links are kept.
std::string absolutePath(const std::string& path);

}  // namespace gt::cli
