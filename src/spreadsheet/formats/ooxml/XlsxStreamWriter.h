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
#include <vector>

#include "spreadsheet/formats/ooxml/SheetRowWriter.h"
#include "spreadsheet/formats/ooxml/XlsxPackageParts.h"
#include "spreadsheet/io/ZipWriter.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

class XlsxStreamWriter : public SheetRowWriter {
 public:
  XlsxStreamWriter(const std::string& path, std::string_view extension,
                   const std::string& failurePrefix);

  void setDate1904(bool date1904) override { date1904_ = date1904; }
  uint32_t styleFor(std::string_view numberFormatCode) override {
    return styles_.styleFor(numberFormatCode);
  }

  void beginSheet(std::string_view name, std::optional<UsedRange> used = {}) override;
  void row(int32_t number, std::span<const XlsxCell> cells) override;
  void endSheet() override;
  void finish() override;

  std::size_t beginSheetPart() override;
  void finish(std::vector<SheetTab> tabs) override;

 private:
  [[noreturn]] void fail(const std::string& reason) const;
  void appendCell(const XlsxCell& cell, std::string_view rowDigits);
  void appendText(const XlsxCell& cell);
  void flushSheetXml();
  void beginPart(std::optional<UsedRange> used, bool selected);

  ZipWriter zip_;
  std::string failurePrefix_;
  std::string_view workbookType_;
  bool date1904_ = false;
  SheetParts sheets_{"xlsx"};
  std::string xml_;
  NumberFormatStyles styles_;
};

}  // namespace gt::sheet
