#pragma once

// Reads an OpenDocument spreadsheet (.ods, .ots) by streaming its content.xml
// out of the zip container, or a flat one (.fods) from its single XML file. Only cells that hold a
// value or text reach the sink; the empty rows and columns that office suites write out to the
// sheet's edge cost nothing.

#include <string>
#include <string_view>

#include "spreadsheet/io/ZipArchive.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

inline constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// The package's "mimetype" part, which names the kind of OpenDocument file;
// empty when it has none. Throws gt::Failure when the part is damaged or
// longer than any media type.
std::string readMimeType(const ZipArchive& archive);

// Emits the tables in tab order with their cells. Each cell carries the text
// the file stores for it (ReadCell::displayText) besides its value. The
// archive's parts are read under its caps. Throws gt::Failure naming the file
// and the reason when it is not a readable OpenDocument spreadsheet (no
// content, another kind of document, encrypted, damaged XML, cells beyond
// the sheet limits).
void readOds(const ZipArchive& archive, WorkbookSink& sink);

// Whether a file's first bytes show a flat OpenDocument spreadsheet (.fods):
// an XML document whose root is office:document, of the spreadsheet media
// type (or its template's) in office:mimetype.
bool isFlatOdsHead(std::string_view head);

// Reads a flat OpenDocument spreadsheet, the whole document in one XML file,
// the way readOds reads content.xml, with the same limits and refusals.
void readFlatOds(const std::string& path, const std::string& fileName, WorkbookSink& sink);

}  // namespace gt::sheet
