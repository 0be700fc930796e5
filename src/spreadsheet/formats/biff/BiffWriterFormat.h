#pragma once

// Excel 97-2003 workbooks (.xls) and templates (.xlt), written as BIFF8 in
// an OLE2 compound file by the engine itself.

#include "spreadsheet/formats/WorkbookFormat.h"

namespace gt::sheet {

class BiffWriterFormat : public WorkbookFormat {
 public:
  bool writes(std::string_view extension) const override;
  void write(const Workbook& book, const std::string& file, std::string_view extension,
             const std::string& failurePrefix) const override;
};

}  // namespace gt::sheet
