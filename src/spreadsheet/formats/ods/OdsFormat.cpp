#include "spreadsheet/formats/StandardFormats.h"

#include "spreadsheet/formats/ods/OdsReader.h"
#include "spreadsheet/formats/ods/OdsWriter.h"

namespace gt::sheet {
namespace {

// OpenDocument spreadsheets (.ods, .ots), told by the mimetype part of their
// zip container, and flat ones (.fods, .fots), told by their root element;
// written by the engine itself.
class OdsFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookSink& builder) const override;
  std::string_view extensionRead(const FileProbe& file) const override {
    return isFlat(file) ? "fods" : "ods";
  }
  bool writes(std::string_view extension) const override;
  void write(const Workbook& book, const std::string& file, std::string_view extension,
             const std::string& failurePrefix) const override;
  std::unique_ptr<ResultStream> streamInto(const std::string& file, std::string_view extension,
                                           const std::string& failurePrefix) const override;

 private:
  // A flat document is a text file; a package is a zip.
  static bool isFlat(const FileProbe& file) {
    return file.container() == Container::Text && isFlatOdsHead(file.head());
  }
};

}  // namespace

bool OdsFormat::reads(const FileProbe& file) const {
  if (isFlat(file)) return true;
  return file.container() == Container::Zip && readMimeType(file.zip()).starts_with(kOdsMimeType);
}

void OdsFormat::read(const FileProbe& file, WorkbookSink& builder) const {
  if (isFlat(file)) return readFlatOds(file.path(), file.fileName(), builder);
  readOds(file.zip(), builder);
}

bool OdsFormat::writes(std::string_view extension) const {
  return extension == "ods" || extension == "ots" || extension == "fods" || extension == "fots";
}

void OdsFormat::write(const Workbook& book, const std::string& file, std::string_view extension,
                      const std::string& failurePrefix) const {
  // LibreOffice reads no flat template type: a .fots result is a flat
  // spreadsheet, which it opens under that name.
  if (extension == "fods" || extension == "fots") return writeFlatOds(book, file, failurePrefix);
  writeOds(book, file, extension, failurePrefix);
}

std::unique_ptr<ResultStream> OdsFormat::streamInto(const std::string& file,
                                                    std::string_view extension,
                                                    const std::string& failurePrefix) const {
  // A flat document is written whole.
  if (extension != "ods" && extension != "ots") return nullptr;
  return streamOds(file, extension, failurePrefix);
}

std::unique_ptr<WorkbookFormat> odsFormat() {
  return std::make_unique<OdsFormat>();
}

}  // namespace gt::sheet
