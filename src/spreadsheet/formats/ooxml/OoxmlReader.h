#pragma once

// Reads an OOXML workbook (xlsx, xlsm, xltx, xltm, xlam) from its zip
// archive, streaming every part.

#include <string>

#include "spreadsheet/io/ZipArchive.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

// workbookPart comes from findWorkbookPart. Throws gt::Failure naming the
// file and the reason.
void readOoxml(const ZipArchive& archive, const std::string& workbookPart, WorkbookSink& sink);

}  // namespace gt::sheet
