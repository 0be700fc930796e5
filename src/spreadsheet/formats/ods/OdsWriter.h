#pragma once

// Writes a workbook as an OpenDocument spreadsheet (.ods) or template
// (.ots) with the engine's zip writer, content.xml packed as it is made, or as
// a flat OpenDocument spreadsheet (.fods): the same content in one XML file.

#include <memory>
#include <string>
#include <string_view>

#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/model/WorkbookFiles.h"

namespace gt::sheet {

// Writes book to path; extension "ots" makes it a template. Throws
// gt::Failure whose description begins with failurePrefix.
void writeOds(const Workbook& book, const std::string& path, std::string_view extension,
              const std::string& failurePrefix);

// An .ods (or .ots) result written while it is filled: each worksheet's rows
// are made into XML and packed as they arrive, a piece of content.xml for
// each table; the pieces are put into the file in the tabs' order when the
// workbook is finished, since a sheet's name and place are known only then.
// Failures are thrown by finish, their descriptions beginning with
// failurePrefix.
std::unique_ptr<ResultStream> streamOds(const std::string& path, std::string_view extension,
                                        const std::string& failurePrefix);

// Writes book to path as one flat XML document. Throws gt::Failure whose
// description begins with failurePrefix.
void writeFlatOds(const Workbook& book, const std::string& path, const std::string& failurePrefix);

}  // namespace gt::sheet
