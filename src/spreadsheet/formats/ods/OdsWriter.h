#pragma once

// Writes a workbook as an OpenDocument spreadsheet (.ods) or template
// (.ots) with the engine's zip writer, content.xml packed as it is made, or as
// a flat OpenDocument spreadsheet (.fods): the same content in one XML file.

#include <string>
#include <string_view>

#include "spreadsheet/model/Workbook.h"

namespace gt::sheet {

// Writes book to path; extension "ots" makes it a template. Throws
// gt::Failure whose description begins with failurePrefix.
void writeOds(const Workbook& book, const std::string& path, std::string_view extension,
              const std::string& failurePrefix);

// Writes book to path as one flat XML document. Throws gt::Failure whose
// description begins with failurePrefix.
void writeFlatOds(const Workbook& book, const std::string& path, const std::string& failurePrefix);

}  // namespace gt::sheet
