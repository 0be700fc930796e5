#pragma once

// What a file reader hands to the engine while it streams a workbook: the
// date system, the sheets in tab order, number format codes and cells.

#include <cstdint>
#include <string_view>

#include "spreadsheet/model/TextForm.h"

namespace gt::sheet {

enum class CellKind : uint8_t {
  Empty,    // a cell that holds only a style; it counts toward the used range
  Number,   // number (dates and times are numbers)
  Text,     // text
  Boolean,  // number is 0 or 1
  Error,    // text is the error code, such as "#N/A"
};

struct ReadCell {
  int32_t row = 0;     // 1-based sheet coordinates
  int32_t column = 0;  // 1-based, at most 16384
  CellKind kind = CellKind::Empty;
  double number = 0;
  std::string_view text;  // Text and Error
  int formatId = 0;       // from WorkbookSink::defineFormat; 0 is General
  // When the file stores the displayed text itself (ODS), that text; the
  // engine then shows it as it is. Empty: the engine formats the value.
  std::string_view displayText;
  bool hasDisplayText = false;
};

class WorkbookSink {
 public:
  virtual ~WorkbookSink() = default;
  virtual void setDate1904(bool date1904) = 0;
  // A text file tells how it lays out its cells.
  virtual void setTextForm(const TextForm& /*form*/) {}
  // A number format code; the id to put into ReadCell::formatId. Defining the
  // same code twice gives the same id. "General" is id 0.
  virtual int defineFormat(std::string_view code) = 0;
  // Sheets arrive in tab order. Chart sheets and other tabs without cells
  // arrive with isWorksheet false and no cells.
  virtual void beginSheet(std::string_view name, bool isWorksheet) = 0;
  // Cells of the current sheet, best in row order (column order within a row).
  virtual void cell(const ReadCell& cell) = 0;
  virtual void endSheet() = 0;
  // Something of a damaged file the reader left out or changed so that the
  // rest opens, as Excel repairs it: what and where, without the file's name
  // ("sheet 'Macro1' was left out: ..."). The file's result is still made.
  virtual void warn(std::string_view /*what*/) {}
};

}  // namespace gt::sheet
