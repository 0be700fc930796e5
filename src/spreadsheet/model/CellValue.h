#pragma once

// What a cell shows and what a written text becomes.

#include <string>
#include <string_view>

#include "spreadsheet/model/CellStore.h"
#include "spreadsheet/model/FormatTable.h"

namespace gt::sheet {

// The displayed text of a cell record, written into out.
void displayedText(const CellRecord& cell, const StringArena& strings, const FormatTable& formats,
                   bool date1904, std::string& out);

// The value of a Number or Boolean cell, also where the file stored the
// displayed text beside it.
double cellNumber(const CellRecord& cell, const StringArena& strings);

// The number that text stands for when that number, shown in the format,
// reads exactly as the text; false when the text must stay a text.
bool numberShownAs(std::string_view text, const NumberFormat& format, bool date1904,
                   double& number);

// numberShownAs for the General format when text is a whole number of at
// most eleven digits without a leading zero, which General shows exactly as
// written; false for any other text, which then takes numberShownAs. The
// digits an extraction leaves are mostly such numbers, and this spares
// formatting each one back.
bool generalShowsWholeNumber(std::string_view text, double& number);

}  // namespace gt::sheet
