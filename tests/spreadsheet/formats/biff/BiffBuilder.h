#pragma once

// A test-side writer of legacy workbook records, for exact edge cases that
// no producer writes on request: strings split between records at a chosen
// place, each record kind in each generation, records left out, streams
// named in capitals. support/CompoundFiles.h puts the streams into a
// compound file.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gt::test::biff {

std::string u8(unsigned value);
std::string u16(unsigned value);
std::string u32(uint32_t value);
std::string f64(double value);

std::string record(uint16_t type, const std::string& body);

// BOF records: BIFF8 (version 0x0600), BIFF5 (0x0500) and BIFF2-4.
inline constexpr uint16_t kGlobals = 0x0005;
inline constexpr uint16_t kWorksheet = 0x0010;
inline constexpr uint16_t kChart = 0x0020;
inline constexpr uint16_t kMacroSheet = 0x0040;
inline constexpr uint16_t kWorkspace = 0x0100;
std::string bof8(uint16_t substream);
std::string bof5(uint16_t substream);
std::string bofOld(int version, uint16_t substream);  // version 2, 3 or 4
std::string eof();

// A BIFF8 string with a count of countBytes bytes; one byte per character
// when every character fits in one.
std::string unicodeString(const std::u16string& text, int countBytes = 2);
// A byte string (BIFF2-5) with a count of countBytes bytes.
std::string byteString(const std::string& bytes, int countBytes);

// Workbook records.
std::string codePage(unsigned number);
std::string dateMode(bool date1904);
std::string format8(unsigned index, const std::u16string& code);
std::string format5(unsigned index, const std::string& code);
std::string xf8(unsigned formatIndex);  // BIFF5 and BIFF8 XFs look alike there
std::string filePass();

// One item of the shared string table: text, then rich-text runs and
// phonetic bytes that the reader must skip.
struct SstItem {
  std::u16string text;
  int richRuns = 0;
  std::string phonetic;
};
// SST and CONTINUE records whose bodies hold at most maxBody bytes: items
// split where a record fills up, each continued run of characters one or two
// bytes wide by what it holds.
std::string sst(const std::vector<SstItem>& items, std::size_t maxBody = 8224);

// Cell records (BIFF3-8 forms; rows and columns 0-based).
std::string number(unsigned row, unsigned column, unsigned xf, double value);
std::string rk(unsigned row, unsigned column, unsigned xf, uint32_t rkValue);
std::string mulRk(unsigned row, unsigned firstColumn,
                  const std::vector<std::pair<unsigned, uint32_t>>& xfAndRk);
std::string labelSst(unsigned row, unsigned column, unsigned xf, uint32_t index);
std::string label8(unsigned row, unsigned column, unsigned xf, const std::u16string& text);
std::string label5(unsigned row, unsigned column, unsigned xf, const std::string& bytes);
std::string boolErr(unsigned row, unsigned column, unsigned xf, unsigned value, bool isError);
std::string blank(unsigned row, unsigned column, unsigned xf);
std::string mulBlank(unsigned row, unsigned firstColumn, const std::vector<unsigned>& xfs);
// FORMULA with a saved result: a number, or a marker for text (STRING
// follows), boolean (1), error (2) or empty text (3).
std::string formulaNumber(unsigned row, unsigned column, unsigned xf, double value);
std::string formulaSpecial(unsigned row, unsigned column, unsigned xf, unsigned kind,
                           unsigned value = 0);
std::string string8(const std::u16string& text);
std::string sharedFormula();  // SHRFMLA, which may stand between FORMULA and STRING

struct SheetPart {
  // BIFF5 writes each character's low byte: code page bytes as characters.
  std::u16string name;
  std::string records;  // after the sheet's BOF, up to and without its EOF
  uint8_t kind = 0;     // BOUNDSHEET: 0 worksheet, 1 macro sheet, 2 chart
  uint8_t visibility = 0;
  uint16_t substream = kWorksheet;
};

// A whole BIFF8 (or BIFF5) workbook stream: globals BOF, the given globals
// records, BOUNDSHEETs pointing at the sheets, EOF, then each sheet.
std::string workbook8(const std::string& globals, const std::vector<SheetPart>& sheets);
std::string workbook5(const std::string& globals, const std::vector<SheetPart>& sheets);

}  // namespace gt::test::biff
