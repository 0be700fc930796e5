#pragma once

// Every file format of the engine in one list: a file is read by the first
// format that recognises its content, a workbook written by the first format
// that writes its extension.

#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/formats/WorkbookFormat.h"
#include "spreadsheet/model/WorkbookFiles.h"

namespace gt::sheet {

class FormatRegistry : public WorkbookFiles {
 public:
  explicit FormatRegistry(std::vector<std::unique_ptr<WorkbookFormat>> formats);

  // The engine's formats: ODS, OOXML, the legacy and binary formats through
  // LibreOffice, CSV.
  static std::shared_ptr<const FormatRegistry> standard();

  std::unique_ptr<Workbook> open(const std::string& path) const override;
  void save(const Workbook& book, const std::string& path, EarlierFile earlier) const override;

 private:
  const WorkbookFormat* readerOf(const FileProbe& file) const;

  std::vector<std::unique_ptr<WorkbookFormat>> formats_;
};

}  // namespace gt::sheet
