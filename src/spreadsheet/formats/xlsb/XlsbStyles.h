#pragma once

// The styles part of a binary workbook (xl/styles.bin): the workbook's own
// number format codes and the number format of each cell format, which cells
// name by index.

#include <string_view>

#include "spreadsheet/formats/ooxml/OoxmlStyles.h"
#include "spreadsheet/formats/xlsb/XlsbRecords.h"

namespace gt::sheet {

// Fills styles from the part; built-in format ids mean what they mean in xlsx.
void readXlsbStyles(XlsbBudget& budget, std::string_view partName, CellStyles& styles);

}  // namespace gt::sheet
