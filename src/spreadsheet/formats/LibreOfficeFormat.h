#pragma once

// The formats that only LibreOffice reads or writes here: xlsb, the legacy
// workbooks the BIFF reader declines as unsupported, and the writing of xls,
// xlt and ods. A file is converted into OOXML in a private folder and read
// from there; a result is written as OOXML and converted.

#include "spreadsheet/formats/WorkbookFormat.h"

namespace gt::sheet {

class LibreOfficeFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookBuilder& builder) const override;
  bool writes(std::string_view extension) const override;
  void write(const Workbook& book, const std::string& target, std::string_view extension,
             const std::string& failurePrefix) const override;
};

}  // namespace gt::sheet
