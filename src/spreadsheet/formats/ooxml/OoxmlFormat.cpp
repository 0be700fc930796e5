#include "spreadsheet/formats/StandardFormats.h"

#include "spreadsheet/formats/ooxml/OoxmlPackage.h"
#include "spreadsheet/formats/ooxml/OoxmlReader.h"
#include "spreadsheet/formats/ooxml/XlsxWriter.h"

namespace gt::sheet {
namespace {

// Office Open XML workbooks: xlsx, xlsm, xltx, xltm. Read by our streaming
// reader, written by our streaming writer.
class OoxmlFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookSink& builder) const override;
  std::string_view extensionRead(const FileProbe& file) const override;
  bool writes(std::string_view extension) const override;
  void write(const Workbook& book, const std::string& file, std::string_view extension,
             const std::string& failurePrefix) const override;
  std::unique_ptr<ResultStream> streamInto(const std::string& file, std::string_view extension,
                                           const std::string& failurePrefix) const override;
};

}  // namespace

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

std::unique_ptr<WorkbookFormat> ooxmlFormat() {
  return std::make_unique<OoxmlFormat>();
}

}  // namespace gt::sheet
