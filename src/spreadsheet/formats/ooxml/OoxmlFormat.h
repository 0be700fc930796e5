#pragma once

// Office Open XML workbooks: xlsx, xlsm, xltx, xltm. Read by our streaming
// reader, written by our streaming writer.

#include "spreadsheet/formats/WorkbookFormat.h"

namespace gt::sheet {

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

}  // namespace gt::sheet
