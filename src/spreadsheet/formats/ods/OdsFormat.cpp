#include "spreadsheet/formats/ods/OdsFormat.h"

#include "spreadsheet/formats/ods/OdsReader.h"

namespace gt::sheet {

bool OdsFormat::reads(const FileProbe& file) const {
  return file.container() == Container::Zip && readMimeType(file.zip()).starts_with(kOdsMimeType);
}

void OdsFormat::read(const FileProbe& file, WorkbookBuilder& builder) const {
  readOds(file.zip(), builder);
}

}  // namespace gt::sheet
