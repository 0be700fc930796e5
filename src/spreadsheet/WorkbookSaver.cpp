#include "spreadsheet/WorkbookSaver.h"

#include <algorithm>

#include "core/Failure.h"
#include "spreadsheet/Converter.h"
#include "spreadsheet/CsvWriter.h"
#include "spreadsheet/EngineInternals.h"
#include "spreadsheet/FileNames.h"
#include "spreadsheet/TempFile.h"
#include "spreadsheet/XlsxWriter.h"

namespace gt::sheet {
namespace {

bool isOoxmlExtension(const std::string& extension) {
  return extension == "xlsx" || extension == "xlsm" || extension == "xltx" || extension == "xltm";
}

}  // namespace

void saveWorkbook(const Workbook& book, const std::string& path) {
  const std::string fileName = fileNameOf(path);
  const std::string prefix = "Cannot save '" + fileName + "': ";
  const std::string extension = lowerExtension(fileName);
  if (fileName.empty()) throw Failure("Cannot save '" + path + "': the path names no file");
  if (isOoxmlExtension(extension)) {
    TempFileBeside temp(path, prefix);
    writeXlsx(book, temp.path(), extension, prefix);
    temp.renameOver(path, prefix);
  } else if (extension == "csv") {
    const auto& sheets = EngineInternals::sheets(book);
    if (sheets.size() != 1) {
      throw Failure(prefix + "a CSV file holds one sheet and the workbook has " +
                    std::to_string(sheets.size()));
    }
    TempFileBeside temp(path, prefix);
    writeCsv(*sheets.front(), temp.path(), prefix);
    temp.renameOver(path, prefix);
  } else if (canSaveWithLibreOffice(extension)) {
    TempFolder scratch;
    const std::string xlsx = scratch.path() + "/workbook.xlsx";
    writeXlsx(book, xlsx, "xlsx", prefix);
    saveWithLibreOffice(xlsx, path);
  } else if (extension.empty()) {
    throw Failure(prefix + "the name has no extension, so the file format is unknown");
  } else {
    throw Failure(prefix + "workbooks cannot be saved in the format of the extension '." +
                  extension + "'");
  }
}

}  // namespace gt::sheet
