#pragma once

// OpenDocument spreadsheets (.ods, .ots), told by the mimetype part of their
// zip container, and written by the engine itself.

#include "spreadsheet/formats/WorkbookFormat.h"

namespace gt::sheet {

class OdsFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookSink& builder) const override;
  std::string_view extensionRead(const FileProbe&) const override { return "ods"; }
  bool writes(std::string_view extension) const override;
  void write(const Workbook& book, const std::string& file, std::string_view extension,
             const std::string& failurePrefix) const override;
};

}  // namespace gt::sheet
