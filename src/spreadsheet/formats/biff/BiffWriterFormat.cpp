#include "spreadsheet/formats/biff/BiffWriterFormat.h"

#include "spreadsheet/formats/biff/XlsWriter.h"
#include "spreadsheet/io/TempFile.h"

namespace gt::sheet {

bool BiffWriterFormat::writes(std::string_view extension) const {
  return extension == "xls" || extension == "xlt";
}

void BiffWriterFormat::write(const Workbook& book, const std::string& target,
                             std::string_view extension, const std::string& failurePrefix) const {
  TempFileBeside temp(target, failurePrefix);
  writeXls(book, temp.path(), extension, failurePrefix);
  temp.renameOver(target, failurePrefix);
}

}  // namespace gt::sheet
