#include "spreadsheet/formats/biff/BiffWriterFormat.h"

#include "spreadsheet/formats/biff/XlsWriter.h"

namespace gt::sheet {

bool BiffWriterFormat::writes(std::string_view extension) const {
  return extension == "xls" || extension == "xlt";
}

void BiffWriterFormat::write(const Workbook& book, const std::string& file,
                             std::string_view extension, const std::string& failurePrefix) const {
  writeXls(book, file, extension, failurePrefix);
}

}  // namespace gt::sheet
