#include "spreadsheet/formats/ooxml/OoxmlWorksheet.h"

#include <charconv>
#include <cstdlib>

#include "spreadsheet/io/OpenFailure.h"
#include "spreadsheet/io/XmlStream.h"
#include "spreadsheet/model/CellReference.h"
#include "spreadsheet/model/CellStore.h"
#include "spreadsheet/numfmt/IsoDate.h"

namespace gt::sheet {
namespace {

enum class ValueType { Number, SharedString, InlineString, FormulaString, Boolean, Error, Date };

ValueType valueType(const char* type) {
  const std::string_view t = type == nullptr ? "n" : type;
  if (t == "s") return ValueType::SharedString;
  if (t == "inlineStr") return ValueType::InlineString;
  if (t == "str") return ValueType::FormulaString;
  if (t == "b") return ValueType::Boolean;
  if (t == "e") return ValueType::Error;
  if (t == "d") return ValueType::Date;
  return ValueType::Number;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

bool readDouble(std::string_view text, double& value) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty();
}

class WorksheetHandler : public XmlHandler {
 public:
  WorksheetHandler(const WorksheetContext& context, WorkbookSink& sink)
      : context_(context), sink_(sink) {}

  void startElement(std::string_view name, const char** attributes) override {
    if (name == "sheetData") {
      inSheetData_ = true;
    } else if (!inSheetData_) {
      return;
    } else if (name == "row") {
      startRow(findAttribute(attributes, "r"));
    } else if (name == "c") {
      startCell(attributes);
    } else if (inCell_) {
      startInCell(name);
    }
  }

  void endElement(std::string_view name) override {
    if (name == "sheetData") {
      inSheetData_ = false;
    } else if (name == "c" && inCell_) {
      endCell();
    } else if (name == "v") {
      inValue_ = false;
    } else if (name == "t") {
      inText_ = false;
    } else if (name == "is") {
      inInlineString_ = false;
    } else if (name == "rPh") {
      --phoneticDepth_;
    }
  }

  void characters(std::string_view text) override {
    if (inValue_ || (inText_ && phoneticDepth_ == 0)) value_.append(text);
  }

 private:
  [[noreturn]] void outside(const std::string& reference) const {
    failDamaged(context_.archive.fileName(),
                "cell reference " + reference + " in sheet '" + context_.sheetName +
                    "' is outside the sheet, whose last cell is XFD1048576");
  }

  void startRow(const char* number) {
    if (number != nullptr) {
      const long parsed = std::strtol(number, nullptr, 10);
      if (parsed < 1 || parsed > kMaxRows) outside("in row " + std::string(number));
      row_ = static_cast<int32_t>(parsed);
    } else {
      if (row_ >= kMaxRows) outside("in row " + std::to_string(row_ + 1));
      ++row_;
    }
    column_ = 0;
  }

  void startCell(const char** attributes) {
    inCell_ = true;
    hasValue_ = false;
    value_.clear();
    // One walk over the attributes: this runs for every cell of the file.
    const char* reference = nullptr;
    const char* type = nullptr;
    const char* style = nullptr;
    for (const char** at = attributes; *at != nullptr; at += 2) {
      const char* name = at[0];
      if (name[0] == '\0' || name[1] != '\0') continue;
      if (name[0] == 'r') {
        reference = at[1];
      } else if (name[0] == 't') {
        type = at[1];
      } else if (name[0] == 's') {
        style = at[1];
      }
    }
    if (reference != nullptr) {
      CellPosition position;
      if (!parseCellReference(reference, position)) {
        failDamaged(context_.archive.fileName(), "'" + std::string(reference) + "' in sheet '" +
                                                     context_.sheetName +
                                                     "' is not a cell reference");
      }
      if (position.row < 1 || position.row > kMaxRows || position.column < 1 ||
          position.column > kMaxColumns)
        outside(reference);
      cellRow_ = position.row;
      row_ = position.row;
      column_ = position.column;
    } else {
      cellRow_ = row_ == 0 ? 1 : row_;
      if (column_ >= kMaxColumns) outside(cellName(cellRow_, column_ + 1));
      ++column_;
    }
    type_ = valueType(type);
    style_ = style == nullptr ? 0 : std::strtoul(style, nullptr, 10);
  }

  void startInCell(std::string_view name) {
    if (name == "v") {
      inValue_ = true;
      hasValue_ = true;
    } else if (name == "is") {
      inInlineString_ = true;
      hasValue_ = true;
    } else if (name == "t" && inInlineString_) {
      inText_ = true;
    } else if (name == "rPh") {
      ++phoneticDepth_;
    }
  }

  void endCell() {
    inCell_ = false;
    ReadCell cell;
    cell.row = cellRow_;
    cell.column = column_;
    cell.formatId = context_.styles.formatId(style_, sink_);
    if (hasValue_) fillValue(cell);
    sink_.cell(cell);
  }

  void fillValue(ReadCell& cell) {
    switch (type_) {
      case ValueType::SharedString: {
        const unsigned long index = std::strtoul(value_.c_str(), nullptr, 10);
        if (index >= context_.sharedStrings.size()) {
          noteMissingString(index);
          return;  // an empty cell, as Excel shows it
        }
        cell.kind = CellKind::Text;
        cell.text = context_.sharedStrings.at(index);
        break;
      }
      case ValueType::InlineString:
        decodeOoxmlEscapes(value_);
        [[fallthrough]];
      case ValueType::FormulaString:
        cell.kind = CellKind::Text;
        cell.text = value_;
        break;
      case ValueType::Boolean:
        cell.kind = CellKind::Boolean;
        cell.number = trimmed(value_) == "1" || trimmed(value_) == "true" ? 1 : 0;
        break;
      case ValueType::Error:
        cell.kind = CellKind::Error;
        cell.text = value_;
        break;
      case ValueType::Date:
        cell.kind = CellKind::Number;
        if (!isoDateToSerial(trimmed(value_), context_.date1904, cell.number)) textFallback(cell);
        break;
      case ValueType::Number:
        cell.kind = CellKind::Number;
        if (!readDouble(value_, cell.number)) textFallback(cell);
        break;
    }
  }

  // Early Excel 2007 files name strings past the end of the table; the
  // first such cell is named, the others counted (see warnMissingStrings).
  void noteMissingString(unsigned long index) {
    if (missingStrings_++ > 0) return;
    firstMissingString_ = "cell " + cellName(cellRow_, column_) + " of sheet '" +
                          context_.sheetName + "' names shared string " + std::to_string(index) +
                          ", which does not exist";
  }

 public:
  void warnMissingStrings() {
    if (missingStrings_ == 0) return;
    std::string what = firstMissingString_;
    if (missingStrings_ > 1) {
      what += " (and so do " + std::to_string(missingStrings_ - 1) + " more cells of the sheet)";
    }
    sink_.warn(what + "; such a cell was read as empty");
  }

 private:
  // A value that does not read as its type is shown as written.
  void textFallback(ReadCell& cell) {
    cell.kind = value_.empty() ? CellKind::Empty : CellKind::Text;
    cell.text = value_;
  }

  const WorksheetContext& context_;
  WorkbookSink& sink_;
  bool inSheetData_ = false;
  bool inCell_ = false;
  bool inValue_ = false;
  bool inInlineString_ = false;
  bool inText_ = false;
  bool hasValue_ = false;
  int phoneticDepth_ = 0;
  int32_t row_ = 0;
  int32_t cellRow_ = 0;
  int32_t column_ = 0;
  ValueType type_ = ValueType::Number;
  unsigned long style_ = 0;
  std::string value_;
  std::size_t missingStrings_ = 0;
  std::string firstMissingString_;
};

}  // namespace

void readWorksheet(const WorksheetContext& context, std::string_view partName, WorkbookSink& sink) {
  WorksheetHandler handler(context, sink);
  scanXmlPart(context.archive, partName, handler);
  handler.warnMissingStrings();
}

}  // namespace gt::sheet
