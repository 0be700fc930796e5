#include "spreadsheet/formats/xlsb/XlsbWorksheet.h"

#include "spreadsheet/formats/xlsb/XlsbFields.h"
#include "spreadsheet/formats/xlsb/XlsbRecordTypes.h"
#include "spreadsheet/model/CellReference.h"
#include "spreadsheet/model/CellStore.h"

namespace gt::sheet {
namespace {

bool isShortCell(uint16_t type) {
  return type >= xlsb::kShortBlank && type <= xlsb::kShortIsst;
}

// What the value of a cell record is, whichever of its forms it comes in.
enum class ValueKind { None, Blank, Rk, Error, Bool, Real, String, SharedString, RichString };

ValueKind valueKind(uint16_t type) {
  switch (type) {
    case xlsb::kCellBlank:
    case xlsb::kShortBlank:
      return ValueKind::Blank;
    case xlsb::kCellRk:
    case xlsb::kShortRk:
      return ValueKind::Rk;
    case xlsb::kCellError:
    case xlsb::kShortError:
    case xlsb::kFmlaError:
      return ValueKind::Error;
    case xlsb::kCellBool:
    case xlsb::kShortBool:
    case xlsb::kFmlaBool:
      return ValueKind::Bool;
    case xlsb::kCellReal:
    case xlsb::kShortReal:
    case xlsb::kFmlaNum:
      return ValueKind::Real;
    case xlsb::kCellSt:
    case xlsb::kShortSt:
    case xlsb::kFmlaString:
      return ValueKind::String;
    case xlsb::kCellIsst:
    case xlsb::kShortIsst:
      return ValueKind::SharedString;
    case xlsb::kCellRString:
      return ValueKind::RichString;
    default:
      return ValueKind::None;
  }
}

class WorksheetReader {
 public:
  WorksheetReader(const XlsbSheetContext& context, WorkbookSink& sink)
      : context_(context), sink_(sink) {}

  void record(const XlsbRecord& record) {
    if (record.type == xlsb::kRowHeader) {
      startRow(record);
      return;
    }
    const ValueKind kind = valueKind(record.type);
    if (kind != ValueKind::None) readCell(record, kind);
  }

 private:
  void startRow(const XlsbRecord& record) {
    XlsbFields fields(record, context_.budget.limits().stringCharacters);
    const uint32_t row = fields.u32();
    if (row >= static_cast<uint32_t>(kMaxRows)) {
      fields.damaged("names row " + std::to_string(uint64_t{row} + 1) + " of sheet '" +
                     context_.sheetName + "', past the sheet's last row 1048576");
    }
    row_ = static_cast<int32_t>(row) + 1;
    previousColumn_ = UINT32_MAX;  // a short cell first in its row is in column A
  }

  void readCell(const XlsbRecord& record, ValueKind kind) {
    XlsbFields fields(record, context_.budget.limits().stringCharacters);
    if (row_ == 0)
      fields.damaged("holds a cell of sheet '" + context_.sheetName + "' before any row");
    const XlsbCellHeader header =
        isShortCell(record.type) ? fields.shortCell(previousColumn_) : fields.cell();
    if (header.column >= static_cast<uint32_t>(kMaxColumns)) {
      fields.damaged("names a cell of sheet '" + context_.sheetName +
                     "' past the sheet's last column XFD");
    }
    previousColumn_ = header.column;
    if (--context_.cellsLeft < 0) context_.budget.tooLarge("it holds too many cells");
    ReadCell cell;
    cell.row = row_;
    cell.column = static_cast<int32_t>(header.column) + 1;
    cell.formatId = context_.styles.formatId(header.style, sink_);
    fillValue(fields, kind, cell);
    sink_.cell(cell);
  }

  void fillValue(XlsbFields& fields, ValueKind kind, ReadCell& cell) {
    switch (kind) {
      case ValueKind::None:
      case ValueKind::Blank:
        return;
      case ValueKind::Rk:
        cell.kind = CellKind::Number;
        cell.number = fields.rk();
        return;
      case ValueKind::Real:
        cell.kind = CellKind::Number;
        cell.number = fields.xnum();
        return;
      case ValueKind::Bool:
        cell.kind = CellKind::Boolean;
        cell.number = fields.u8() != 0 ? 1 : 0;
        return;
      case ValueKind::Error: {
        const uint8_t code = fields.u8();
        cell.kind = CellKind::Error;
        cell.text = xlsbErrorText(code);
        if (cell.text.empty()) {
          fields.damaged("holds the unknown error code " + std::to_string(code) + " in cell " +
                         cellName(cell.row, cell.column) + " of sheet '" + context_.sheetName +
                         "'");
        }
        return;
      }
      case ValueKind::String:
        fields.wideString(text_);
        setText(cell, text_);
        return;
      case ValueKind::RichString:
        fields.richString(text_);
        setText(cell, text_);
        return;
      case ValueKind::SharedString: {
        const uint32_t index = fields.u32();
        if (index >= context_.sharedStrings.size()) {
          fields.damaged("names shared string " + std::to_string(index) + " in cell " +
                         cellName(cell.row, cell.column) + " of sheet '" + context_.sheetName +
                         "', which does not exist");
        }
        setText(cell, context_.sharedStrings.at(index));
        return;
      }
    }
  }

  void setText(ReadCell& cell, std::string_view text) {
    context_.budget.countCellText(text.size());
    cell.kind = CellKind::Text;
    cell.text = text;
  }

  const XlsbSheetContext& context_;
  WorkbookSink& sink_;
  int32_t row_ = 0;  // 1-based; 0 before the first row
  uint32_t previousColumn_ = UINT32_MAX;
  std::string text_;
};

}  // namespace

void readXlsbWorksheet(const XlsbSheetContext& context, std::string_view partName,
                       WorkbookSink& sink) {
  WorksheetReader reader(context, sink);
  readXlsbRecords(context.budget, partName,
                  [&reader](const XlsbRecord& record) { reader.record(record); });
}

}  // namespace gt::sheet
