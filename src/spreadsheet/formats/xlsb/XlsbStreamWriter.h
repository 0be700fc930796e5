#pragma once

// An Excel binary workbook (.xlsb) written as it is fed, as the OOXML writer
// writes its workbooks: sheets in tab order, the rows of each sheet in order,
// a small piece of the current sheet's records held at a time and packed into
// the file as it grows; the parts that describe the whole workbook written at
// the end. Texts are written in their cells, which keeps memory flat however
// many distinct texts there are.
//
// Every failure throws gt::Failure whose description begins with the
// failure prefix; the file is then unfinished, for its owner to remove.

#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/formats/ooxml/SheetRowWriter.h"
#include "spreadsheet/io/ZipWriter.h"

namespace gt::sheet {

class XlsbStreamWriter : public SheetRowWriter {
 public:
  XlsbStreamWriter(const std::string& path, const std::string& failurePrefix);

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
  void beginPart(std::optional<UsedRange> used);
  void appendRowHeader(int32_t number, std::span<const XlsxCell> cells);
  void appendCell(const XlsxCell& cell);
  void appendText(const XlsxCell& cell);
  void flushRecords();

  ZipWriter zip_;
  std::string failurePrefix_;
  bool date1904_ = false;
  SheetParts sheets_{"xlsb"};
  std::string records_;
  std::u16string units_;
  std::vector<std::pair<uint32_t, uint32_t>> spans_;  // of the row being written
  NumberFormatStyles styles_;
};

}  // namespace gt::sheet
