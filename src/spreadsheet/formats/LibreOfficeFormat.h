#pragma once

// The formats that only LibreOffice reads here: xlsb, and the legacy
// workbooks the BIFF reader declines as unsupported. A file is converted
// into OOXML in a private folder and read from there. Every format this
// engine saves has a writer of its own.

#include "spreadsheet/formats/WorkbookFormat.h"

namespace gt::sheet {

class LibreOfficeFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookSink& builder) const override;
  std::string_view extensionRead(const FileProbe& file) const override;
};

}  // namespace gt::sheet
