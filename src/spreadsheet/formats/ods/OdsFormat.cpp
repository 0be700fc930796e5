#include "spreadsheet/formats/ods/OdsFormat.h"

#include "spreadsheet/formats/ods/OdsReader.h"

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

}  // namespace gt::sheet
