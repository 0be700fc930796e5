#pragma once

// Compares result workbooks as a user sees them: which files there are, the
// sheets by name and tab order, and every cell's displayed text as this
// engine reads it. Bytes are not compared: two writers may store the same
// cells differently.

#include <string>
#include <vector>

namespace gt::bench {

// What differs between two workbooks, at most a few lines per workbook (the
// rest counted); nothing when they show the same.
std::vector<std::string> workbookDifferences(const std::string& expectedPath,
                                             const std::string& actualPath);

// The files found in one folder only, then the differences of each workbook
// found in both; nothing when the folders hold the same results.
std::vector<std::string> folderDifferences(const std::string& expectedFolder,
                                           const std::string& actualFolder);

}  // namespace gt::bench
