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

// The paths listed in a file (or on standard input for "-"): one a line, or,
// with nulSeparated, each ended by a NUL byte, as `find -print0` writes them
// (for names that hold line breaks). Empty entries are left out; a line's
// carriage return before its line feed is not part of the path. Throws
// gt::Failure naming the list when it cannot be read.
std::vector<std::string> readPathList(const std::string& listFile, bool nulSeparated);

// The path made absolute, "." and ".." resolved by name; links are kept.
std::string absolutePath(const std::string& path);

}  // namespace gt::cli
