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

  // The engine's formats: ODS, OOXML, Excel binary workbooks (xlsb), legacy
  // binary workbooks (BIFF), the formats only LibreOffice reads (legacy
  // workbooks the BIFF reader declines as unsupported), CSV.
  static std::shared_ptr<const FormatRegistry> standard();

  std::unique_ptr<Workbook> open(const std::string& path) const override;
  std::unique_ptr<PreparedFile> prepare(const Workbook& book,
                                        const std::string& path) const override;
  std::unique_ptr<Workbook> openStreaming(const std::string& path,
                                          WorksheetListener& listener) const override;
  std::unique_ptr<ResultStream> streamResult(const std::string& path) const override;

 private:
  // The first format that reads the file; the formats that decline it as
  // unsupported leave their reason in it on the way.
  const WorkbookFormat* readerOf(FileProbe& file) const;
  // Reads the file, keeping its cells, or handing them to listener.
  std::unique_ptr<Workbook> read(const std::string& path, WorksheetListener* listener) const;

  std::vector<std::unique_ptr<WorkbookFormat>> formats_;
};

}  // namespace gt::sheet
