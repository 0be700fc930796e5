#include "spreadsheet/formats/StandardFormats.h"

#include "spreadsheet/formats/ods/OdsReader.h"
#include "spreadsheet/formats/ods/OdsWriter.h"

namespace gt::sheet {
namespace {

// OpenDocument spreadsheets (.ods, .ots), told by the mimetype part of their
// zip container, and written by the engine itself.
class OdsFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookSink& builder) const override;
  std::string_view extensionRead(const FileProbe&) const override { return "ods"; }
  bool writes(std::string_view extension) const override;
  void write(const Workbook& book, const std::string& file, std::string_view extension,
             const std::string& failurePrefix) const override;
};

}  // namespace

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

std::unique_ptr<WorkbookFormat> odsFormat() {
  return std::make_unique<OdsFormat>();
}

}  // namespace gt::sheet
