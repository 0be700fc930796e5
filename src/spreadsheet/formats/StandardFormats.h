#pragma once

// The engine's file formats, each defined in its own folder; the registry
// lists them in the order it asks them.

#include <memory>

#include "spreadsheet/formats/WorkbookFormat.h"

namespace gt::sheet {

// Office Open XML workbooks: xlsx, xlsm, xltx, xltm. Read by our streaming
// reader, written by our streaming writer.
std::unique_ptr<WorkbookFormat> ooxmlFormat();

// OpenDocument spreadsheets (.ods, .ots), told by the mimetype part of their
// zip container, and flat ones (.fods, .fots: one XML file), told by their root
// element; written by the engine itself. Asked before CSV, which takes any
// text file named .csv or .txt.
std::unique_ptr<WorkbookFormat> odsFormat();

// Text files named .csv or .txt: one sheet of texts.
std::unique_ptr<WorkbookFormat> csvFormat();

// Excel binary workbooks (.xlsb), told by the binary workbook part of their
// zip package. Read by our streaming reader, written by our streaming writer.
std::unique_ptr<WorkbookFormat> xlsbFormat();

// The formats that only LibreOffice reads here: the legacy workbooks the
// BIFF reader declines as unsupported. A file is converted into OOXML in a
// private folder and read from there. Every format this engine saves has a
// writer of its own.
std::unique_ptr<WorkbookFormat> libreOfficeFormat();

// Legacy binary workbooks, read by our own BIFF reader: Excel 97-2003 (BIFF8)
// and Excel 5.0/95 (BIFF5) workbooks in an OLE2 compound file, and the bare
// record streams of BIFF2-4 worksheet files. Variants it does not read
// (Excel 4.0 workbooks, chart and macro sheet files) it declines as
// unsupported, for LibreOffice to try.
std::unique_ptr<WorkbookFormat> biffFormat();

}  // namespace gt::sheet
