#pragma once

// Writes a workbook as an OOXML file, sheet by sheet and row by row, through
// the streaming XlsxStreamWriter; and any workbook through a SheetRowWriter.

#include <string>
#include <string_view>

#include "spreadsheet/formats/ooxml/SheetRowWriter.h"
#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/model/WorkbookFiles.h"

namespace gt::sheet {

// Writes book to path as OOXML with the content type of extension (xlsx,
// xlsm, xltx, xltm). Throws gt::Failure whose description begins with
// failurePrefix.
void writeXlsx(const Workbook& book, const std::string& path, std::string_view extension,
               const std::string& failurePrefix);

// The same workbook written while it is filled: each sheet the stream is
// told of sends its rows into file as the sheet moves past them.
std::unique_ptr<ResultStream> streamXlsx(const std::string& file, std::string_view extension,
                                         const std::string& failurePrefix);

// The worksheets of book fed to writer row by row, then the workbook finished.
void writeRows(const Workbook& book, SheetRowWriter& writer);
// A result stream that feeds each sheet's rows to writer as the sheet moves
// past them.
std::unique_ptr<ResultStream> streamRows(std::unique_ptr<SheetRowWriter> writer);

}  // namespace gt::sheet
