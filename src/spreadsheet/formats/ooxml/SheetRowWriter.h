#pragma once

// A workbook file written as it is fed, sheets in tab order and the rows of
// each sheet in order: what the OOXML and the binary workbook writers share,
// so that one feeding (XlsxWriter.h) serves both.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spreadsheet/formats/ooxml/XlsxPackageParts.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

struct XlsxCell {
  uint16_t column = 0;  // 0-based
  CellKind kind = CellKind::Empty;
  uint32_t style = 0;     // from styleFor; 0 is General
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

class SheetRowWriter {
 public:
  virtual ~SheetRowWriter() = default;

  virtual void setDate1904(bool date1904) = 0;
  // The cell style that shows a cell in a number format code: 0 for General;
  // "@", the text format, is Excel's built-in format 49.
  virtual uint32_t styleFor(std::string_view numberFormatCode) = 0;

  // used, when known, is written as the sheet's dimension, which some
  // readers size their tables by; an empty sheet has none.
  virtual void beginSheet(std::string_view name, std::optional<UsedRange> used = {}) = 0;
  // A row below the one before it, its cells from left to right.
  virtual void row(int32_t number, std::span<const XlsxCell> cells) = 0;
  virtual void endSheet() = 0;
  // Writes the workbook's own parts and closes the file. A workbook holds
  // at least one sheet: without any, an empty "Sheet1" is written.
  virtual void finish() = 0;

  // A sheet whose name and place among the tabs are given when the workbook
  // is finished: its part's number. The sheet shown first is then the first
  // tab, whichever part it is.
  virtual std::size_t beginSheetPart() = 0;
  // The sheets' names and order: each tab names its part, or 0 for a sheet
  // that is written empty now.
  virtual void finish(std::vector<SheetTab> tabs) = 0;
};

// The cell styles a writer gives out, one per number format code, and the
// workbook's own format codes they need.
class NumberFormatStyles {
 public:
  uint32_t styleFor(std::string_view numberFormatCode);
  const std::vector<CustomNumberFormat>& customFormats() const { return customFormats_; }
  // The number format id of each style, style 0 (General) first.
  const std::vector<uint32_t>& styleFormats() const { return styleFormats_; }

 private:
  std::unordered_map<std::string, uint32_t> styles_;
  std::vector<uint32_t> styleFormats_{0};
  std::vector<CustomNumberFormat> customFormats_;
};

// The sheets a streamed package writer has begun: the names given as they
// began, the parts made, the one being written and its last row. Both package
// writers keep one, so sheets, rows and cells are held to one order.
class SheetParts {
 public:
  // format names the writer in the faults it throws ("xlsx", "xlsb").
  explicit SheetParts(std::string format) : format_(std::move(format)) {}

  // A sheet named now: why it cannot take that name, or empty when it began.
  std::string beginNamed(std::string_view name);
  // A sheet named when the workbook is finished ("sheet N" meanwhile).
  void beginUnnamed();
  // A row below the one before, its cells left to right, within the sheet.
  void takeRow(int32_t number, std::span<const XlsxCell> cells);
  void end();
  // A workbook is finished between sheets.
  void checkBetweenSheets() const;

  // The parts begun so far: the number of the one being written.
  std::size_t count() const { return parts_; }
  const std::vector<std::string>& names() const { return names_; }
  const std::string& currentName() const { return currentName_; }
  int32_t lastRow() const { return lastRow_; }

 private:
  void begin();
  [[noreturn]] void fault(const std::string& what) const;

  std::string format_;
  std::vector<std::string> names_;  // by part, for the sheets named when begun
  std::size_t parts_ = 0;
  std::string currentName_;  // for descriptions
  bool inSheet_ = false;
  int32_t lastRow_ = 0;
};

// Why a sheet cannot be written under name after the sheets named earlier
// ("two sheets are named 'X'"); empty when it can.
std::string sheetNamingProblem(std::span<const std::string> earlier, std::string_view name);

// What a writer's finish(tabs) does before it writes the workbook's parts:
// at least one tab (an empty "Sheet1"), every name checked (the first
// problem thrown by fail), and an empty sheet written for each tab of no part.
void completeTabs(SheetRowWriter& writer, std::vector<SheetTab>& tabs,
                  const std::function<void(const std::string&)>& fail);
// What a writer's finish() hands to finish(tabs): the sheets named when they
// began, in that order, an empty "Sheet1" begun and ended first when none was.
std::vector<SheetTab> tabsOfNamedSheets(SheetRowWriter& writer,
                                        const std::vector<std::string>& names);

}  // namespace gt::sheet
