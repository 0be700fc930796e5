#pragma once

// A workbook open in a spreadsheet program with changes not yet saved would
// be read without them, and a result it holds open would be replaced under
// it. LibreOffice marks a file it has open with a lock file ".~lock.NAME#"
// beside it; processes are not looked at, so headless converters started by
// other programs never count.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Dialogs.h"

namespace gt {

// The first of paths that a spreadsheet program has open, or nothing.
std::optional<std::string> firstOpenWorkbook(const std::vector<std::string>& paths);

// The check the job makes; tests put in their own.
using OpenWorkbookTest =
    std::function<std::optional<std::string>(const std::vector<std::string>& paths)>;

// The warning about the file at path, as its Yes/No box shows it.
std::string openWorkbookWarning(const std::string& path);

// Warns about the open workbook at path: Yes/No, no icon, the application
// title. True when the job is to be cancelled (any answer but Yes).
bool declinesOpenWorkbookWarning(Dialogs& dialogs, const std::string& path);

}  // namespace gt
