#include "spreadsheet/formats/StandardFormats.h"

#include "core/Failure.h"
#include "spreadsheet/formats/csv/CsvReader.h"
#include "spreadsheet/formats/csv/CsvWriter.h"
#include "spreadsheet/io/FileNames.h"
#include "spreadsheet/model/EngineInternals.h"
#include "spreadsheet/model/SheetNames.h"

namespace gt::sheet {
namespace {

// Text files named .csv or .txt: one sheet of texts.
class CsvFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookSink& builder) const override;
  std::string_view extensionRead(const FileProbe& file) const override;
  bool writes(std::string_view extension) const override;
  void write(const Workbook& book, const std::string& file, std::string_view extension,
             const std::string& failurePrefix) const override;
};

}  // namespace

bool CsvFormat::reads(const FileProbe& file) const {
  const bool textName = file.extension() == "csv" || file.extension() == "txt";
  return textName && (file.container() == Container::Text || file.container() == Container::Empty);
}

void CsvFormat::read(const FileProbe& file, WorkbookSink& builder) const {
  readCsv(file.path(), file.fileName(), makeSheetName(baseName(file.fileName()), "Sheet1"),
          builder);
}

std::string_view CsvFormat::extensionRead(const FileProbe&) const {
  return "csv";
}

// A .txt file is read as CSV, so its result is written the same way.
bool CsvFormat::writes(std::string_view extension) const {
  return extension == "csv" || extension == "txt";
}

void CsvFormat::write(const Workbook& book, const std::string& file, std::string_view,
                      const std::string& failurePrefix) const {
  const auto& sheets = EngineInternals::sheets(book);
  if (sheets.size() != 1) {
    throw Failure(failurePrefix + "a CSV file holds one sheet and the workbook has " +
                  std::to_string(sheets.size()));
  }
  writeCsv(*sheets.front(), book.textForm().value_or(TextForm{}), file, failurePrefix);
}

std::unique_ptr<WorkbookFormat> csvFormat() {
  return std::make_unique<CsvFormat>();
}

}  // namespace gt::sheet
