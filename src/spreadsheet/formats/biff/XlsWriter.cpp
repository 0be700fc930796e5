#include "spreadsheet/formats/biff/XlsWriter.h"

#include <stdexcept>
#include <vector>

#include "core/Failure.h"
#include "spreadsheet/formats/biff/BiffRecordWriter.h"
#include "spreadsheet/formats/biff/CompoundFileWriter.h"
#include "spreadsheet/formats/biff/SharedStringTableWriter.h"
#include "spreadsheet/formats/biff/Utf8ToUtf16.h"
#include "spreadsheet/formats/biff/XlsCellFormats.h"
#include "spreadsheet/formats/biff/XlsWorksheetWriter.h"
#include "spreadsheet/model/CellReference.h"
#include "spreadsheet/model/EngineInternals.h"

namespace gt::sheet {
namespace {

constexpr int32_t kXlsRows = 65536;
constexpr int32_t kXlsColumns = 256;
constexpr std::size_t kMaxCellText = 32767;  // UTF-16 units
// Sheets are found by 32-bit offsets into the stream; a compound file of
// this kind holds at most 2 GB.
constexpr uint64_t kMaxStreamSize = uint64_t{1} << 31;

constexpr uint16_t kTemplate = 0x0060;
constexpr uint16_t kCodePage = 0x0042;
constexpr uint16_t kWindow1 = 0x003D;
constexpr uint16_t kDateMode = 0x0022;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kUtf16CodePage = 1200;

struct SheetPart {
  std::string name;
  const CellStore* cells;
  std::vector<uint32_t> sharedStrings;  // of its shared-string cells, in order
  uint64_t size = 0;
  std::size_t offsetField = 0;  // where its BOUNDSHEET keeps the offset
};

std::string withThousands(int64_t value) {
  std::string digits = std::to_string(value);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

class XlsWriting {
 public:
  XlsWriting(const Workbook& book, std::string_view extension, const std::string& failurePrefix)
      : book_(book),
        template_(extension == "xlt"),
        failurePrefix_(failurePrefix),
        formats_(EngineInternals::formats(book)) {}

  void write(const std::string& path) {
    collectSheets();
    for (SheetPart& part : parts_) collectCells(part);
    for (SheetPart& part : parts_) measure(part);
    std::string globals = globalsPart();
    placeSheets(globals);
    CompoundFileWriter file(path, "Workbook", failurePrefix_);
    file.write(globals);
    writeSheets(file, globals.size());
    file.finish();
  }

 private:
  [[noreturn]] void fail(const std::string& reason) const {
    throw Failure(failurePrefix_ + reason);
  }

  // Chart sheets carry no cells here and are left out; a workbook keeps at
  // least one sheet.
  void collectSheets() {
    for (const auto& sheet : EngineInternals::sheets(book_)) {
      if (!sheet->isWorksheet()) continue;
      checkFits(*sheet);
      parts_.push_back({sheet->name(), &EngineInternals::cells(*sheet), {}});
    }
    if (parts_.empty()) parts_.push_back({"Sheet1", &noCells_, {}});
  }

  void checkFits(const Sheet& sheet) const {
    const CellStore& cells = EngineInternals::cells(sheet);
    const std::string limits = "; an .xls file holds at most 65,536 rows and 256 columns";
    if (cells.lastRow() > kXlsRows) {
      fail("sheet '" + sheet.name() + "' has cells down to row " + withThousands(cells.lastRow()) +
           limits);
    }
    if (cells.lastColumn() > kXlsColumns) {
      fail("sheet '" + sheet.name() + "' has cells out to column " +
           columnName(cells.lastColumn()) + " (column " + withThousands(cells.lastColumn()) + ")" +
           limits);
    }
  }

  void collectCells(SheetPart& part) {
    const StringArena& strings = part.cells->strings();
    for (const CellStore::Row& row : part.cells->rows()) {
      for (const CellRecord& cell : row.cells) {
        formats_.add(cell.formatId, failurePrefix_);
        if (!isSharedStringCell(cell, strings)) continue;
        const std::string_view text = strings.get(cell.text);
        if (text.size() > kMaxCellText && utf16Length(text) > kMaxCellText) {
          fail("cell " + cellName(row.number, cell.column + 1) + " of sheet '" + part.name +
               "' holds more than the 32,767 characters an .xls cell holds");
        }
        part.sharedStrings.push_back(sharedStrings_.add(text));
      }
    }
  }

  // The sheets follow the globals; each must come out as large as measured,
  // or the offsets in the globals would point astray.
  void writeSheets(CompoundFileWriter& file, uint64_t position) const {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      BiffRecordWriter out([&file](std::string_view piece) { file.write(piece); }, position);
      writeWorksheet(out, *parts_[i].cells, formats_, parts_[i].sharedStrings, i == 0);
      out.flush();
      if (out.position() != position + parts_[i].size)
        throw std::logic_error("a sheet came out another size than measured");
      position = out.position();
    }
  }

  void measure(SheetPart& part) const {
    BiffRecordWriter counter;
    writeWorksheet(counter, *part.cells, formats_, part.sharedStrings, false);
    counter.flush();
    part.size = counter.position();
  }

  std::string globalsPart() {
    std::string bytes;
    BiffRecordWriter out([&bytes](std::string_view piece) { bytes.append(piece); });
    writeBof(out, kWorkbookGlobals);
    if (template_) out.empty(kTemplate);
    out.begin(kCodePage);
    out.u16(kUtf16CodePage);
    out.end();
    writeWindow1(out);
    out.begin(kDateMode);
    out.u16(book_.date1904() ? 1 : 0);
    out.end();
    formats_.write(out);
    for (SheetPart& part : parts_) writeBoundSheet(out, part);
    sharedStrings_.write(out);
    writeEof(out);
    out.flush();
    return bytes;
  }

  static void writeWindow1(BiffRecordWriter& out) {
    out.begin(kWindow1);
    out.u16(0x0078);  // position and size in twips
    out.u16(0x0078);
    out.u16(0x3B58);
    out.u16(0x2328);
    out.u16(0x0038);  // scroll bars and sheet tabs shown
    out.u16(0);       // first sheet active
    out.u16(0);       // first sheet tab shown
    out.u16(1);       // one sheet selected
    out.u16(600);     // tab bar width, per mille
    out.end();
  }

  void writeBoundSheet(BiffRecordWriter& out, SheetPart& part) const {
    std::u16string name;
    appendUtf16(part.name, name);
    out.begin(kBoundSheet);
    part.offsetField = static_cast<std::size_t>(out.position());
    out.u32(0);  // filled in once the globals' size is known
    out.u8(0);   // visible
    out.u8(0);   // worksheet
    out.u8(static_cast<uint8_t>(name.size()));
    out.u8(0x01);
    for (char16_t unit : name) out.u16(unit);
    out.end();
  }

  void placeSheets(std::string& globals) const {
    uint64_t offset = globals.size();
    for (const SheetPart& part : parts_) {
      if (offset + part.size > kMaxStreamSize) fail("the workbook is too large for an .xls file");
      patchU32(globals, part.offsetField, static_cast<uint32_t>(offset));
      offset += part.size;
    }
  }

  const Workbook& book_;
  bool template_;
  const std::string& failurePrefix_;
  XlsCellFormats formats_;
  SharedStringTableWriter sharedStrings_;
  std::vector<SheetPart> parts_;
  CellStore noCells_;
};

}  // namespace

void writeXls(const Workbook& book, const std::string& path, std::string_view extension,
              const std::string& failurePrefix) {
  XlsWriting(book, extension, failurePrefix).write(path);
}

}  // namespace gt::sheet
