#pragma once

// The parts of a binary workbook package that describe the whole workbook:
// content types, relationships, the workbook part with its sheet names, and
// the styles part that carries the number formats of cells.

#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/formats/ooxml/XlsxPackageParts.h"

namespace gt::sheet {

// The relationships are those of an xlsx package whose parts end in ".bin"
// (XlsxPackageParts.h).
std::string xlsbContentTypesXml(std::size_t sheetCount);

// xl/workbook.bin: the tabs in order, each naming its worksheet part.
std::string xlsbWorkbookPart(const std::vector<SheetTab>& tabs, bool date1904);
// xl/styles.bin. cellFormats: the number format id of each cell format,
// format 0 first.
std::string xlsbStylesPart(const std::vector<CustomNumberFormat>& customFormats,
                           const std::vector<uint32_t>& cellFormats);

}  // namespace gt::sheet
