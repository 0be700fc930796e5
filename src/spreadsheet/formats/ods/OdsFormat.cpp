#include "spreadsheet/formats/ods/OdsFormat.h"

#include "spreadsheet/formats/ods/OdsReader.h"
#include "spreadsheet/formats/ods/OdsWriter.h"

namespace gt::sheet {

bool OdsFormat::reads(const FileProbe& file) const {
  return file.container() == Container::Zip && readMimeType(file.zip()).starts_with(kOdsMimeType);
}

void OdsFormat::read(const FileProbe& file, WorkbookSink& builder) const {
  readOds(file.zip(), builder);
}

bool OdsFormat::writes(std::string_view extension) const {
  return extension == "ods" || extension == "ots";
}

void OdsFormat::write(const Workbook& book, const std::string& file, std::string_view extension,
                      const std::string& failurePrefix) const {
  writeOds(book, file, extension, failurePrefix);
}

}  // namespace gt::sheet
