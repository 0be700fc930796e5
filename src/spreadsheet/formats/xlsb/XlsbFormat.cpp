#include "spreadsheet/formats/StandardFormats.h"

#include "spreadsheet/formats/ooxml/OoxmlPackage.h"
#include "spreadsheet/formats/ooxml/XlsxWriter.h"
#include "spreadsheet/formats/xlsb/XlsbReader.h"
#include "spreadsheet/formats/xlsb/XlsbStreamWriter.h"

namespace gt::sheet {
namespace {

// Excel binary workbooks (.xlsb): a zip package like xlsx whose workbook and
// sheets are record streams. Read by our streaming reader, written by our
// streaming writer.
class XlsbFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override { return workbookPart(file).has_value(); }
  void read(const FileProbe& file, WorkbookSink& builder) const override {
    readXlsb(file.zip(), *workbookPart(file), builder);
  }
  std::string_view extensionRead(const FileProbe&) const override { return "xlsb"; }
  bool writes(std::string_view extension) const override { return extension == "xlsb"; }
  void write(const Workbook& book, const std::string& file, std::string_view,
             const std::string& failurePrefix) const override {
    XlsbStreamWriter writer(file, failurePrefix);
    writeRows(book, writer);
  }
  std::unique_ptr<ResultStream> streamInto(const std::string& file, std::string_view,
                                           const std::string& failurePrefix) const override {
    return streamRows(std::make_unique<XlsbStreamWriter>(file, failurePrefix));
  }

 private:
  // The binary workbook part the package's relationships name, or the usual
  // one of a package without them.
  static std::optional<std::string> workbookPart(const FileProbe& file) {
    if (file.container() != Container::Zip) return std::nullopt;
    const std::optional<std::string> named = findWorkbookPart(file.zip());
    if (named) {
      if (named->ends_with(".bin")) return named;
      return std::nullopt;
    }
    return file.zip().find("xl/workbook.bin");
  }
};

}  // namespace

std::unique_ptr<WorkbookFormat> xlsbFormat() {
  return std::make_unique<XlsbFormat>();
}

}  // namespace gt::sheet
