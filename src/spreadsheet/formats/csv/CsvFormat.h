#pragma once

// Text files named .csv or .txt: one sheet of texts.

#include "spreadsheet/formats/WorkbookFormat.h"

namespace gt::sheet {

class CsvFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookSink& builder) const override;
  std::string_view extensionRead(const FileProbe& file) const override;
  bool writes(std::string_view extension) const override;
  void write(const Workbook& book, const std::string& file, std::string_view extension,
             const std::string& failurePrefix) const override;
};

}  // namespace gt::sheet
