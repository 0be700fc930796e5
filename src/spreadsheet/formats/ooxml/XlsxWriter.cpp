#include "spreadsheet/formats/ooxml/XlsxWriter.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/Failure.h"
#include "spreadsheet/io/FastDeflate.h"
#include "spreadsheet/model/CellReference.h"
#include "spreadsheet/model/EngineInternals.h"

namespace gt::sheet {
namespace {

constexpr std::string_view kSheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr uint8_t kTextFormatIndex = 49;

struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const {
    if (workbook != nullptr) workbook_close(workbook);
  }
};

class XlsxWriting {
 public:
  XlsxWriting(const Workbook& book, const std::string& failurePrefix)
      : book_(book), failurePrefix_(failurePrefix) {}

  void write(const std::string& path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
        workbook_new_opt(path.c_str(), &options));
    if (!workbook) fail("the file cannot be created");
    workbook_ = workbook.get();
    int written = 0;
    for (const auto& sheet : EngineInternals::sheets(book_)) {
      // Chart sheets carry no cells here; they are left out.
      if (!sheet->isWorksheet()) continue;
      writeSheet(*sheet);
      ++written;
    }
    if (written == 0) addWorksheet("Sheet1");
    workbook_ = nullptr;
    const FastDeflateScope fastPacking;
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) fail(std::string("writing failed (") + lxw_strerror(closed) + ")");
  }

 private:
  [[noreturn]] void fail(const std::string& reason) const {
    throw Failure(failurePrefix_ + reason);
  }

  lxw_worksheet* addWorksheet(const std::string& name) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook_, name.c_str());
    if (worksheet == nullptr) fail("the sheet '" + name + "' cannot be written");
    return worksheet;
  }

  lxw_format* formatFor(uint16_t id) {
    if (id == 0) return nullptr;
    if (auto found = formats_.find(id); found != formats_.end()) return found->second;
    lxw_format* format = workbook_add_format(workbook_);
    const FormatTable& table = EngineInternals::formats(book_);
    if (table.isText(id)) {
      format_set_num_format_index(format, kTextFormatIndex);
    } else {
      format_set_num_format(format, table.code(id).c_str());
    }
    formats_.emplace(id, format);
    return format;
  }

  void writeSheet(const Sheet& sheet) {
    lxw_worksheet* worksheet = addWorksheet(sheet.name());
    const CellStore& cells = EngineInternals::cells(sheet);
    for (const CellStore::Row& row : cells.rows()) {
      for (const CellRecord& cell : row.cells) writeCell(worksheet, sheet, row.number, cell, cells);
    }
  }

  void writeCell(lxw_worksheet* worksheet, const Sheet& sheet, int32_t rowNumber,
                 const CellRecord& cell, const CellStore& cells) {
    const auto row = static_cast<lxw_row_t>(rowNumber - 1);
    const lxw_col_t column = cell.column;
    lxw_format* format = formatFor(cell.formatId);
    double number = cell.number;
    std::string_view text;
    if (cell.flags & CellRecord::kStoredDisplayText) {
      text = cells.strings().get(cell.text);
      if (cell.kind == CellKind::Number || cell.kind == CellKind::Boolean) {
        std::memcpy(&number, text.data(), sizeof number);
      }
    } else if (cell.kind == CellKind::Text || cell.kind == CellKind::Error) {
      text = cells.strings().get(cell.text);
    }
    lxw_error result = LXW_NO_ERROR;
    switch (cell.kind) {
      case CellKind::Empty:
        result = worksheet_write_blank(worksheet, row, column, format);
        break;
      case CellKind::Number:
        result = worksheet_write_number(worksheet, row, column, number, format);
        break;
      case CellKind::Boolean:
        result = worksheet_write_boolean(worksheet, row, column, number != 0, format);
        break;
      case CellKind::Text:
        textBuffer_.assign(text);
        result = worksheet_write_string(worksheet, row, column, textBuffer_.c_str(), format);
        break;
      case CellKind::Error: {
        // An error value is kept as the formula that gives it.
        const std::string code(text);
        result =
            worksheet_write_formula_str(worksheet, row, column, code.c_str(), format, code.c_str());
        break;
      }
    }
    if (result != LXW_NO_ERROR) {
      fail("cell " + cellName(rowNumber, cell.column + 1) + " of sheet '" + sheet.name() +
           "' cannot be written (" + lxw_strerror(result) + ")");
    }
  }

  const Workbook& book_;
  const std::string& failurePrefix_;
  lxw_workbook* workbook_ = nullptr;
  std::unordered_map<uint16_t, lxw_format*> formats_;
  std::string textBuffer_;
};

// libxlsxwriter writes every workbook as xlsx in the 1900 date system; the
// extension's content type and the 1904 flag are set in the finished file.
void patchPackage(const std::string& path, std::string_view extension, bool date1904,
                  const std::string& failurePrefix) {
  const std::string_view contentType = workbookContentType(extension);
  const bool newType = contentType != kSheetContentType;
  if (!newType && !date1904) return;
  auto fail = [&](const std::string& reason) { throw Failure(failurePrefix + reason); };
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), 0, &code);
  if (archive == nullptr) fail("the written file cannot be reopened");
  auto replacePart = [&](const char* part, std::string_view from, std::string_view to) {
    const zip_int64_t index = zip_name_locate(archive, part, 0);
    zip_file_t* file =
        index < 0 ? nullptr : zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) return false;
    std::string content;
    char piece[16384];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, piece, sizeof piece)) > 0)
      content.append(piece, static_cast<std::size_t>(got));
    zip_fclose(file);
    const std::size_t at = content.find(from);
    if (got < 0 || at == std::string::npos) return false;
    content.replace(at, from.size(), to);
    void* copy = std::malloc(content.size());
    std::memcpy(copy, content.data(), content.size());
    zip_source_t* source = zip_source_buffer(archive, copy, content.size(), 1);
    if (source == nullptr) {
      std::free(copy);
      return false;
    }
    if (zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0) {
      zip_source_free(source);
      return false;
    }
    return true;
  };
  bool done = true;
  if (newType) done = replacePart("[Content_Types].xml", kSheetContentType, contentType);
  if (done && date1904)
    done = replacePart("xl/workbook.xml", "<workbookPr", "<workbookPr date1904=\"1\"");
  if (!done) {
    zip_discard(archive);
    fail("the written file cannot be completed");
  }
  if (zip_close(archive) != 0) {
    const std::string reason = zip_strerror(archive);
    zip_discard(archive);
    fail("the written file cannot be completed (" + reason + ")");
  }
}

}  // namespace

std::string_view workbookContentType(std::string_view extension) {
  if (extension == "xlsm") return "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
  if (extension == "xltx")
    return "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
  if (extension == "xltm") return "application/vnd.ms-excel.template.macroEnabled.main+xml";
  return kSheetContentType;
}

void writeXlsx(const Workbook& book, const std::string& path, std::string_view extension,
               const std::string& failurePrefix) {
  XlsxWriting(book, failurePrefix).write(path);
  patchPackage(path, extension, book.date1904(), failurePrefix);
}

}  // namespace gt::sheet
