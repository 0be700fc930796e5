#include "spreadsheet/formats/csv/CsvWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Failure.h"
#include "spreadsheet/io/UnfinishedOutputs.h"
#include "spreadsheet/model/CellStore.h"
#include "spreadsheet/model/EngineInternals.h"

namespace gt::sheet {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

void appendField(std::string& line, std::string_view text, char separator) {
  const char needsQuotes[] = {separator, '"', '\r', '\n', '\0'};
  if (text.find_first_of(needsQuotes) == std::string_view::npos) {
    line.append(text);
    return;
  }
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

void writeCsv(const Sheet& sheet, const TextForm& form, const std::string& path,
              const std::string& failurePrefix) {
  std::unique_ptr<std::FILE, FileCloser> file(openForWriting(path));
  auto fail = [&] {
    throw Failure(failurePrefix + "writing failed (" + std::strerror(errno) + ")");
  };
  if (!file) fail();
  std::string line = form.byteOrderMark ? "\xEF\xBB\xBF" : "";
  const char separator = form.separator;
  std::string text;
  const CellStore& cells = EngineInternals::cells(sheet);
  if (!cells.rows().empty()) {
    const int32_t lastColumn = sheet.lastColumn();
    int32_t nextRow = 1;
    for (const CellStore::Row& row : cells.rows()) {
      for (; nextRow < row.number; ++nextRow)
        line.append(static_cast<std::size_t>(lastColumn - 1), separator).append(form.lineEnding);
      int32_t nextColumn = 1;
      for (const CellRecord& cell : row.cells) {
        for (; nextColumn <= cell.column; ++nextColumn) line += separator;
        sheet.text(row.number, cell.column + 1, text);
        appendField(line, text, separator);
      }
      for (; nextColumn < lastColumn; ++nextColumn) line += separator;
      line += form.lineEnding;
      nextRow = row.number + 1;
      if (line.size() > 64 * 1024) {
        if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size()) fail();
        line.clear();
      }
    }
  }
  if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size()) fail();
  if (std::fclose(file.release()) != 0) fail();
}

}  // namespace gt::sheet
