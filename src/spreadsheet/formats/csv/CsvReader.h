#pragma once

// Reads a CSV text file as one worksheet of texts.

#include <string>

#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

// UTF-8 (a byte order mark is dropped; fields that are not UTF-8 are read as
// Windows-1252), fields in double quotes may hold delimiters, doubled quotes
// and line breaks. The delimiter is the comma, unless the first line has
// semicolons or tabs and no comma. Every field is a text exactly as written.
void readCsv(const std::string& path, const std::string& fileName, const std::string& sheetName,
             WorkbookSink& sink);

}  // namespace gt::sheet
