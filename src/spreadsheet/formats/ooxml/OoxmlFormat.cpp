#include "spreadsheet/formats/ooxml/OoxmlFormat.h"

#include "spreadsheet/formats/ooxml/OoxmlPackage.h"
#include "spreadsheet/formats/ooxml/OoxmlReader.h"
#include "spreadsheet/formats/ooxml/XlsxWriter.h"
#include "spreadsheet/io/TempFile.h"

namespace gt::sheet {

// An xlsb file is a zip too, but keeps its workbook in binary parts.
bool OoxmlFormat::reads(const FileProbe& file) const {
  if (file.container() != Container::Zip) return false;
  const std::optional<std::string> workbookPart = findWorkbookPart(file.zip());
  return workbookPart && !workbookPart->ends_with(".bin");
}

void OoxmlFormat::read(const FileProbe& file, WorkbookBuilder& builder) const {
  readOoxml(file.zip(), *findWorkbookPart(file.zip()), builder);
}

bool OoxmlFormat::writes(std::string_view extension) const {
  return extension == "xlsx" || extension == "xlsm" || extension == "xltx" || extension == "xltm";
}

void OoxmlFormat::write(const Workbook& book, const std::string& target, std::string_view extension,
                        const std::string& failurePrefix) const {
  TempFileBeside temp(target, failurePrefix);
  writeXlsx(book, temp.path(), extension, failurePrefix);
  temp.renameOver(target, failurePrefix);
}

}  // namespace gt::sheet
