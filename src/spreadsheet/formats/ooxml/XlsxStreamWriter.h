#pragma once

// An OOXML workbook (xlsx, xlsm, xltx, xltm) written as it is fed: sheets in
// tab order, the rows of each sheet in order. Only a small piece of the
// current sheet's XML is held at a time; it is packed into the file as it
// grows. The parts that describe the whole workbook (sheet names, styles,
// content types) are written at the end, when all is known. Texts are
// written inline in their cells, which keeps memory flat however many
// distinct texts there are.
//
// Every failure throws gt::Failure whose description begins with the
// failure prefix; the file is then unfinished, for its owner to remove.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spreadsheet/formats/ooxml/XlsxPackageParts.h"
#include "spreadsheet/io/ZipWriter.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

struct XlsxCell {
  uint16_t column = 0;  // 0-based
  CellKind kind = CellKind::Empty;
  uint32_t style = 0;     // from XlsxStreamWriter::styleFor; 0 is General
  double number = 0;      // Number, and Boolean as 0 or 1
  std::string_view text;  // Text, and Error as its code ("#N/A")
};

// The block of cells a sheet uses, 1-based and inclusive.
struct UsedRange {
  int32_t firstRow = 1;
  int32_t firstColumn = 1;
  int32_t lastRow = 1;
  int32_t lastColumn = 1;
};

class XlsxStreamWriter {
 public:
  XlsxStreamWriter(const std::string& path, std::string_view extension,
                   const std::string& failurePrefix);

  void setDate1904(bool date1904) { date1904_ = date1904; }
  // The cell style that shows a cell in a number format code: 0 for General;
  // "@", the text format, is Excel's built-in format 49.
  uint32_t styleFor(std::string_view numberFormatCode);

  // used, when known, is written as the sheet's dimension, which some
  // readers size their tables by; an empty sheet has none.
  void beginSheet(std::string_view name, std::optional<UsedRange> used = {});
  // A row below the one before it, its cells from left to right.
  void row(int32_t number, std::span<const XlsxCell> cells);
  void endSheet();
  // Writes the workbook's own parts and closes the file. A workbook holds
  // at least one sheet: without any, an empty "Sheet1" is written.
  void finish();

  // A sheet whose name and place among the tabs are given when the workbook
  // is finished: its part's number. The sheet shown first is then the first
  // tab, whichever part it is.
  std::size_t beginSheetPart();
  // The sheets' names and order: each tab names its part, or 0 for a sheet
  // that is written empty now.
  void finish(std::vector<SheetTab> tabs);

 private:
  [[noreturn]] void fail(const std::string& reason) const;
  void appendCell(const XlsxCell& cell, std::string_view rowDigits);
  void appendText(const XlsxCell& cell);
  void flushSheetXml();
  void beginPart(std::optional<UsedRange> used, bool selected);
  void writePart(const std::string& name, std::string_view content);

  ZipWriter zip_;
  std::string failurePrefix_;
  std::string_view workbookType_;
  bool date1904_ = false;
  std::vector<std::string> sheetNames_;  // by part, for the sheets named when begun
  std::size_t parts_ = 0;
  std::string currentName_;  // for descriptions
  bool inSheet_ = false;
  int32_t lastRow_ = 0;
  std::string xml_;
  std::unordered_map<std::string, uint32_t> styles_;
  std::vector<uint32_t> styleFormats_{0};
  std::vector<CustomNumberFormat> customFormats_;
};

}  // namespace gt::sheet
