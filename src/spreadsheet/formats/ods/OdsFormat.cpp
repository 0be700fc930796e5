#include "spreadsheet/formats/ods/OdsFormat.h"

#include "spreadsheet/formats/ods/OdsReader.h"
#include "spreadsheet/formats/ods/OdsWriter.h"
#include "spreadsheet/io/TempFile.h"

namespace gt::sheet {
namespace {

constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

}  // namespace

bool OdsFormat::reads(const FileProbe& file) const {
  if (file.container() != Container::Zip || !file.zip().has("mimetype")) return false;
  return file.zip().readSmall("mimetype", 256).starts_with(kOdsMimeType);
}

void OdsFormat::read(const FileProbe& file, WorkbookBuilder& builder) const {
  readOds(file.path(), builder);
}

bool OdsFormat::writes(std::string_view extension) const {
  return extension == "ods" || extension == "ots";
}

void OdsFormat::write(const Workbook& book, const std::string& target, std::string_view extension,
                      const std::string& failurePrefix) const {
  TempFileBeside temp(target, failurePrefix);
  writeOds(book, temp.path(), extension, failurePrefix);
  temp.renameOver(target, failurePrefix);
}

}  // namespace gt::sheet
