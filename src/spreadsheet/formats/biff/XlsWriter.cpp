#include "spreadsheet/formats/biff/XlsWriter.h"

#include <stdexcept>
#include <vector>

#include "core/Failure.h"
#include "core/text/Utf8.h"
#include "spreadsheet/formats/biff/BiffRecordTypes.h"
#include "spreadsheet/formats/biff/BiffRecordWriter.h"
#include "spreadsheet/formats/biff/CompoundFileWriter.h"
#include "spreadsheet/formats/biff/SharedStringTableWriter.h"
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

constexpr uint16_t kUtf16CodePage = 1200;

struct SheetPart {
  std::string name;
  const CellStore* cells;
  std::vector<uint32_t> sharedStrings;  // of its shared-string cells, in order
  uint64_t size = 0;
  uint64_t offset = 0;  // in the stream, where its BOF stands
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

  // Every part is measured before anything is written: the globals name
  // where each sheet begins, and the sheets follow them.
  void write(const std::string& path) {
    collectSheets();
    for (SheetPart& part : parts_) collectCells(part);
    for (SheetPart& part : parts_) measure(part);
    BiffRecordWriter counter;
    writeGlobals(counter);
    placeSheets(counter.position());
    CompoundFileWriter file(path, "Workbook", failurePrefix_);
    writePart(file, 0, counter.position(), [this](BiffRecordWriter& out) { writeGlobals(out); });
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      const SheetPart& part = parts_[i];
      writePart(file, part.offset, part.size, [&](BiffRecordWriter& out) {
        writeWorksheet(out, *part.cells, formats_, part.sharedStrings, i == 0);
      });
    }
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
        if (text.size() > kMaxCellText && text::utf16Length(text) > kMaxCellText) {
          fail("cell " + cellName(row.number, cell.column + 1) + " of sheet '" + part.name +
               "' holds more than the 32,767 characters an .xls cell holds");
        }
        part.sharedStrings.push_back(sharedStrings_.add(text));
      }
    }
  }

  // A part must come out as large as measured, or the offsets in the
  // globals would point astray.
  template <typename Records>
  static void writePart(CompoundFileWriter& file, uint64_t position, uint64_t size,
                        Records records) {
    BiffRecordWriter out([&file](std::string_view piece) { file.write(piece); }, position);
    records(out);
    out.flush();
    if (out.position() != position + size)
      throw std::logic_error("a part of the workbook stream came out another size than measured");
  }

  void measure(SheetPart& part) const {
    BiffRecordWriter counter;
    writeWorksheet(counter, *part.cells, formats_, part.sharedStrings, false);
    counter.flush();
    part.size = counter.position();
  }

  void writeGlobals(BiffRecordWriter& out) const {
    writeBof(out, biff::kGlobals);
    if (template_) out.empty(biff::kTemplate);
    out.begin(biff::kCodePage);
    out.u16(kUtf16CodePage);
    out.end();
    writeWindow1(out);
    out.begin(biff::kDateMode);
    out.u16(book_.date1904() ? 1 : 0);
    out.end();
    formats_.write(out);
    for (const SheetPart& part : parts_) writeBoundSheet(out, part);
    sharedStrings_.write(out);
    writeEof(out);
  }

  static void writeWindow1(BiffRecordWriter& out) {
    out.begin(biff::kWindow1);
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

  static void writeBoundSheet(BiffRecordWriter& out, const SheetPart& part) {
    std::u16string name;
    text::utf8ToUtf16(part.name, name);
    out.begin(biff::kBoundSheet);
    out.u32(static_cast<uint32_t>(part.offset));
    out.u8(0);  // visible
    out.u8(0);  // worksheet
    out.u8(static_cast<uint8_t>(name.size()));
    out.u8(0x01);
    for (char16_t unit : name) out.u16(unit);
    out.end();
  }

  void placeSheets(uint64_t globalsSize) {
    uint64_t offset = globalsSize;
    for (SheetPart& part : parts_) {
      part.offset = offset;
      offset += part.size;
    }
    if (offset > kMaxStreamSize) fail("the workbook is too large for an .xls file");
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
