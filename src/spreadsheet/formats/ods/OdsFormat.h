#pragma once

// OpenDocument spreadsheets (.ods, .ots), told by the mimetype part of their
// zip container.

#include "spreadsheet/formats/WorkbookFormat.h"

namespace gt::sheet {

class OdsFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookBuilder& builder) const override;
  std::string_view extensionRead(const FileProbe&) const override { return "ods"; }
};

}  // namespace gt::sheet
