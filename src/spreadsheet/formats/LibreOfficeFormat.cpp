#include "spreadsheet/formats/StandardFormats.h"

#include "spreadsheet/formats/ooxml/OoxmlPackage.h"
#include "spreadsheet/formats/ooxml/OoxmlReader.h"
#include "spreadsheet/io/OpenFailure.h"
#include "spreadsheet/io/TempFile.h"
#include "spreadsheet/libreoffice/Converter.h"

namespace gt::sheet {
namespace {

// The formats that only LibreOffice reads here: the legacy workbooks the
// BIFF reader declines as unsupported. A file is converted
// into OOXML in a private folder and read from there. Every format this
// engine saves has a writer of its own.
class LibreOfficeFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookSink& builder) const override;
  std::string_view extensionRead(const FileProbe& file) const override;
};

}  // namespace
namespace {

void readConverted(const std::string& path, const std::string& fileName, WorkbookSink& builder) {
  TempFolder scratch;
  const std::string converted = convertWithLibreOffice(path, "xlsx", scratch.path());
  ZipArchive archive(converted, fileName);
  const std::optional<std::string> workbookPart = findWorkbookPart(archive);
  if (!workbookPart) failOpen(fileName, "the file could not be converted into a workbook");
  readOoxml(archive, *workbookPart, builder);
}

}  // namespace

// Legacy workbooks come here only when the BIFF reader, before this format,
// declined them as a variant it does not read; damaged and encrypted ones it
// refuses itself.
bool LibreOfficeFormat::reads(const FileProbe& file) const {
  return !file.unsupportedReason().empty();
}

void LibreOfficeFormat::read(const FileProbe& file, WorkbookSink& builder) const {
  readConverted(file.path(), file.fileName(), builder);
}

std::string_view LibreOfficeFormat::extensionRead(const FileProbe&) const {
  return "xls";
}

std::unique_ptr<WorkbookFormat> libreOfficeFormat() {
  return std::make_unique<LibreOfficeFormat>();
}

}  // namespace gt::sheet
