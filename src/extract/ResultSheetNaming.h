#pragma once

#include <string_view>

#include "extract/WorksheetPass.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt {

// Names a result sheet. When the name is refused only because one of the
// result workbook's created blank sheets holds it, that blank sheet moves to
// a free "SheetN" and the result sheet takes the name. Any other refusal
// throws the engine's failure and leaves every name as it was.
void nameResultSheet(ResultWorkbook& result, sheet::Sheet& resultSheet, std::string_view name);

}  // namespace gt
