#include "spreadsheet/formats/ooxml/OoxmlFormat.h"

#include "spreadsheet/formats/ooxml/OoxmlPackage.h"
#include "spreadsheet/formats/ooxml/OoxmlReader.h"
#include "spreadsheet/formats/ooxml/XlsxWriter.h"

namespace gt::sheet {

// An xlsb file is a zip too, but keeps its workbook in binary parts.
bool OoxmlFormat::reads(const FileProbe& file) const {
  if (file.container() != Container::Zip) return false;
  const std::optional<std::string> workbookPart = findWorkbookPart(file.zip());
  return workbookPart && !workbookPart->ends_with(".bin");
}

void OoxmlFormat::read(const FileProbe& file, WorkbookSink& builder) const {
  readOoxml(file.zip(), *findWorkbookPart(file.zip()), builder);
}

bool OoxmlFormat::writes(std::string_view extension) const {
  return extension == "xlsx" || extension == "xlsm" || extension == "xltx" || extension == "xltm";
}

std::string_view OoxmlFormat::extensionRead(const FileProbe&) const {
  return "xlsx";
}

void OoxmlFormat::write(const Workbook& book, const std::string& file, std::string_view extension,
                        const std::string& failurePrefix) const {
  writeXlsx(book, file, extension, failurePrefix);
}

std::unique_ptr<ResultStream> OoxmlFormat::streamInto(const std::string& file,
                                                      std::string_view extension,
                                                      const std::string& failurePrefix) const {
  return streamXlsx(file, extension, failurePrefix);
}

}  // namespace gt::sheet
