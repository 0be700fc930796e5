#include "spreadsheet/formats/biff/BiffSheet.h"

#include <bit>

#include "spreadsheet/formats/biff/BiffRecordTypes.h"
#include "spreadsheet/formats/biff/BiffStrings.h"
#include "spreadsheet/io/OpenFailure.h"
#include "spreadsheet/model/CellReference.h"

namespace gt::sheet {
namespace {

constexpr uint16_t kDialogSheet = 0x0010;  // in WSBOOL

// RK: a number in 30 bits, either the top of a double or an integer, and a
// flag that says it was multiplied by 100.
double rkValue(uint32_t rk) {
  const double value = (rk & 0x02) != 0 ? static_cast<double>(static_cast<int32_t>(rk) >> 2)
                                        : std::bit_cast<double>(uint64_t{rk & 0xFFFFFFFCu} << 32);
  return (rk & 0x01) != 0 ? value / 100 : value;
}

std::string_view errorText(uint8_t code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    case 0x2B:
      return "#GETTING_DATA";
    default:
      return "#N/A";
  }
}

class SheetReader {
 public:
  SheetReader(BiffRecordStream& stream, const BiffSheetStart& start, BiffGlobals& globals,
              BiffBudget& budget, WorkbookSink& sink)
      : stream_(stream), start_(start), globals_(globals), budget_(budget), sink_(sink) {}

  void run() {
    if (!start_.worksheet) {
      // A chart's or module's records are not cells, whatever their type
      // numbers say.
      skipEmbeddedSubstream();
      begin();
      sink_.endSheet();
      return;
    }
    BiffRecord record;
    while (stream_.next(record)) {
      if (record.type == biff::kEof) break;
      if (isBof(record.type)) {
        skipEmbeddedSubstream();
      } else if (record.type == biff::kWsBool) {
        dialog_ = record.body.size() >= 2 && (biff::u16At(record.body, 0) & kDialogSheet) != 0;
      } else if (!takeCell(record) && start_.globalsInline) {
        globals_.take(stream_, record, sink_);
      }
    }
    finishPendingFormula();
    begin();
    sink_.endSheet();
  }

 private:
  struct Position {
    int32_t row = 0;
    int32_t column = 0;
    int formatId = 0;
  };

  // Up to the EOF of the substream whose BOF was read last; a chart inside a
  // worksheet brings its own BOF ... EOF, maybe nested.
  void skipEmbeddedSubstream() {
    int depth = 1;
    BiffRecord record;
    while (depth > 0 && stream_.next(record)) {
      if (isBof(record.type)) ++depth;
      if (record.type == biff::kEof) --depth;
    }
  }

  void begin() {
    if (started_) return;
    started_ = true;
    worksheet_ = start_.worksheet && !dialog_;
    sink_.beginSheet(start_.name, worksheet_);
  }

  bool biff2() const { return globals_.version() == BiffVersion::Biff2; }

  // The cell records; false for any other record.
  bool takeCell(const BiffRecord& record) {
    if (biff2() && record.type >= biff::kBlankBiff2 && record.type <= biff::kStringBiff2) {
      takeBiff2Cell(record);
      return true;
    }
    switch (record.type) {
      case biff::kString:
        takeFormulaText(record, 2);
        return true;
      case biff::kNumber: {
        const Position at = cellAt(record, 14);
        number(at, biff::doubleAt(record.body, 6));
        return true;
      }
      case biff::kRk: {
        const Position at = cellAt(record, 10);
        number(at, rkValue(biff::u32At(record.body, 6)));
        return true;
      }
      case biff::kMulRk:
        takeMulRk(record);
        return true;
      case biff::kLabelSst:
        takeLabelSst(record);
        return true;
      case biff::kLabel:
      case biff::kRichLabel:
        takeLabel(record);
        return true;
      case biff::kBoolErr: {
        const Position at = cellAt(record, 8);
        boolErr(at, biff::u8At(record.body, 6), biff::u8At(record.body, 7));
        return true;
      }
      case biff::kBlank:
        blank(cellAt(record, 6));
        return true;
      case biff::kMulBlank:
        takeMulBlank(record);
        return true;
      case biff::kFormula:
      case biff::kFormulaBiff3:
      case biff::kFormulaBiff4: {
        const Position at = cellAt(record, 14);
        formula(at, record.body, 6);
        return true;
      }
      default:
        return false;
    }
  }

  void takeBiff2Cell(const BiffRecord& record) {
    switch (record.type) {
      case biff::kBlankBiff2:
        blank(biff2CellAt(record, 7));
        break;
      case biff::kIntegerBiff2: {
        const Position at = biff2CellAt(record, 9);
        number(at, biff::u16At(record.body, 7));
        break;
      }
      case biff::kNumberBiff2: {
        const Position at = biff2CellAt(record, 15);
        number(at, biff::doubleAt(record.body, 7));
        break;
      }
      case biff::kLabelBiff2: {
        const Position at = biff2CellAt(record, 8);
        BiffCursor cursor(stream_, record);
        cursor.skip(7);
        text_.clear();
        readByteString(cursor, 1, globals_.codePage(), text_);
        text(at, text_);
        break;
      }
      case biff::kBoolErrBiff2: {
        const Position at = biff2CellAt(record, 9);
        boolErr(at, biff::u8At(record.body, 7), biff::u8At(record.body, 8));
        break;
      }
      case biff::kFormulaBiff2: {
        const Position at = biff2CellAt(record, 15);
        formula(at, record.body, 7);
        break;
      }
      case biff::kStringBiff2:
        takeFormulaText(record, 1);
        break;
    }
  }

  // Callers take the position (which checks the record's size) before they
  // read the value: the order of a call's arguments is not fixed.
  [[noreturn]] void cutShort() const {
    stream_.damaged("a cell record in sheet '" + start_.name + "' is cut short");
  }

  Position cellAt(const BiffRecord& record, std::size_t size) {
    if (record.body.size() < size) cutShort();
    finishPendingFormula();
    return {biff::u16At(record.body, 0) + 1, biff::u16At(record.body, 2) + 1,
            styleFormat(biff::u16At(record.body, 4))};
  }

  // BIFF2 cells name their number format in the second attribute byte.
  Position biff2CellAt(const BiffRecord& record, std::size_t size) {
    if (record.body.size() < size) cutShort();
    finishPendingFormula();
    return {biff::u16At(record.body, 0) + 1, biff::u16At(record.body, 2) + 1,
            globals_.formats().formatIdOfFormat(biff::u8At(record.body, 5) & 0x3F, sink_)};
  }

  int styleFormat(uint16_t style) { return globals_.formats().formatIdOfStyle(style, sink_); }

  void takeMulRk(const BiffRecord& record) {
    if (record.body.size() < 6) cutShort();
    finishPendingFormula();
    const int32_t row = biff::u16At(record.body, 0) + 1;
    const int32_t first = biff::u16At(record.body, 2) + 1;
    const std::size_t count = (record.body.size() - 6) / 6;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = 4 + 6 * i;
      number({row, first + static_cast<int32_t>(i), styleFormat(biff::u16At(record.body, at))},
             rkValue(biff::u32At(record.body, at + 2)));
    }
  }

  void takeMulBlank(const BiffRecord& record) {
    if (record.body.size() < 6) cutShort();
    finishPendingFormula();
    const int32_t row = biff::u16At(record.body, 0) + 1;
    const int32_t first = biff::u16At(record.body, 2) + 1;
    const std::size_t count = (record.body.size() - 6) / 2;
    for (std::size_t i = 0; i < count; ++i) {
      blank(
          {row, first + static_cast<int32_t>(i), styleFormat(biff::u16At(record.body, 4 + 2 * i))});
    }
  }

  void takeLabelSst(const BiffRecord& record) {
    const Position at = cellAt(record, 10);
    const uint32_t index = biff::u32At(record.body, 6);
    const BiffSharedStrings& strings = globals_.sharedStrings();
    if (index >= strings.size()) {
      stream_.damaged("cell " + cellName(at.row, at.column) + " in sheet '" + start_.name +
                      "' names shared string " + std::to_string(index) + ", which does not exist");
    }
    text(at, strings.at(index));
  }

  void takeLabel(const BiffRecord& record) {
    const Position at = cellAt(record, 8);
    BiffCursor cursor(stream_, record);
    cursor.skip(6);
    text_.clear();
    readText(cursor, 2);
    text(at, text_);
  }

  void readText(BiffCursor& cursor, std::size_t countBytes) {
    if (globals_.version() == BiffVersion::Biff8) {
      readUnicodeString(cursor, countBytes, text_);
    } else {
      readByteString(cursor, countBytes, globals_.codePage(), text_);
    }
  }

  // The saved result of a formula: a number, or a marker in the top two
  // bytes with the kind in the first (a text result follows in a STRING
  // record).
  void formula(const Position& at, std::string_view body, std::size_t resultAt) {
    if (biff::u16At(body, resultAt + 6) != 0xFFFF) {
      number(at, biff::doubleAt(body, resultAt));
      return;
    }
    const uint8_t value = biff::u8At(body, resultAt + 2);
    switch (biff::u8At(body, resultAt)) {
      case 0:
        pendingFormula_ = at;
        hasPendingFormula_ = true;
        break;
      case 1:
        boolErr(at, value, 0);
        break;
      case 2:
        boolErr(at, value, 1);
        break;
      default:  // an empty text
        text(at, "");
        break;
    }
  }

  void takeFormulaText(const BiffRecord& record, std::size_t countBytes) {
    if (!hasPendingFormula_) return;
    hasPendingFormula_ = false;
    BiffCursor cursor(stream_, record);
    text_.clear();
    readText(cursor, countBytes);
    text(pendingFormula_, text_);
  }

  // A text result whose STRING record is missing shows as an empty text.
  void finishPendingFormula() {
    if (!hasPendingFormula_) return;
    hasPendingFormula_ = false;
    text(pendingFormula_, "");
  }

  void number(const Position& at, double value) {
    ReadCell cell = cellOf(at, CellKind::Number);
    cell.number = value;
    emit(cell);
  }

  void text(const Position& at, std::string_view value) {
    ReadCell cell = cellOf(at, CellKind::Text);
    cell.text = value;
    emit(cell);
  }

  void boolErr(const Position& at, uint8_t value, uint8_t isError) {
    if (isError != 0) {
      ReadCell cell = cellOf(at, CellKind::Error);
      cell.text = errorText(value);
      emit(cell);
    } else {
      ReadCell cell = cellOf(at, CellKind::Boolean);
      cell.number = value != 0 ? 1 : 0;
      emit(cell);
    }
  }

  void blank(const Position& at) { emit(cellOf(at, CellKind::Empty)); }

  static ReadCell cellOf(const Position& at, CellKind kind) {
    ReadCell cell;
    cell.row = at.row;
    cell.column = at.column;
    cell.formatId = at.formatId;
    cell.kind = kind;
    return cell;
  }

  // A dialog sheet's cells go to the sink too, which says they are left out.
  void emit(const ReadCell& cell) {
    begin();
    budget_.spend(cell.text.size());
    sink_.cell(cell);
  }

  BiffRecordStream& stream_;
  const BiffSheetStart& start_;
  BiffGlobals& globals_;
  BiffBudget& budget_;
  WorkbookSink& sink_;
  bool started_ = false;
  bool worksheet_ = false;
  bool dialog_ = false;
  bool hasPendingFormula_ = false;
  Position pendingFormula_;
  std::string text_;
};

}  // namespace

BiffBudget::BiffBudget(const BiffLimits& limits, std::string fileName)
    : limits_(limits), fileName_(std::move(fileName)) {}

void BiffBudget::spend(std::size_t textBytes) {
  if (++cells_ > limits_.cells) {
    failOpen(fileName_, "the file is damaged or too large (it holds more than " +
                            std::to_string(limits_.cells) + " cells)");
  }
  textBytes_ += static_cast<int64_t>(textBytes);
  if (textBytes_ > limits_.cellTextBytes) {
    failOpen(fileName_, "the file is damaged or too large (its cells hold more than " +
                            std::to_string(limits_.cellTextBytes >> 20) + " MiB of text)");
  }
}

void readBiffSheet(BiffRecordStream& stream, const BiffSheetStart& start, BiffGlobals& globals,
                   BiffBudget& budget, WorkbookSink& sink) {
  SheetReader(stream, start, globals, budget, sink).run();
}

}  // namespace gt::sheet
