#pragma once

// The record types of Excel's binary workbook parts that the reader and the
// writer use, each named once (the names of Microsoft's published layout,
// without its "Brt" prefix).

#include <cstdint>

namespace gt::sheet::xlsb {

// Worksheet cells. A cell record begins with its column, style and flags; the
// short forms leave the column out: theirs is the one after the cell before.
inline constexpr uint16_t kRowHeader = 0;
inline constexpr uint16_t kCellBlank = 1;
inline constexpr uint16_t kCellRk = 2;
inline constexpr uint16_t kCellError = 3;
inline constexpr uint16_t kCellBool = 4;
inline constexpr uint16_t kCellReal = 5;
inline constexpr uint16_t kCellSt = 6;      // a text in the cell itself
inline constexpr uint16_t kCellIsst = 7;    // a text of the shared string table
inline constexpr uint16_t kFmlaString = 8;  // formulas with the value last calculated
inline constexpr uint16_t kFmlaNum = 9;
inline constexpr uint16_t kFmlaBool = 10;
inline constexpr uint16_t kFmlaError = 11;
inline constexpr uint16_t kShortBlank = 12;
inline constexpr uint16_t kShortRk = 13;
inline constexpr uint16_t kShortError = 14;
inline constexpr uint16_t kShortBool = 15;
inline constexpr uint16_t kShortReal = 16;
inline constexpr uint16_t kShortSt = 17;
inline constexpr uint16_t kShortIsst = 18;
inline constexpr uint16_t kCellRString = 62;  // a rich text in the cell itself

// Shared strings.
inline constexpr uint16_t kSstItem = 19;
inline constexpr uint16_t kBeginSst = 159;
inline constexpr uint16_t kEndSst = 160;

// Styles.
inline constexpr uint16_t kFont = 43;
inline constexpr uint16_t kFmt = 44;
inline constexpr uint16_t kFill = 45;
inline constexpr uint16_t kBorder = 46;
inline constexpr uint16_t kXf = 47;
inline constexpr uint16_t kStyle = 48;
inline constexpr uint16_t kBeginStyleSheet = 278;
inline constexpr uint16_t kEndStyleSheet = 279;
inline constexpr uint16_t kBeginFills = 603;
inline constexpr uint16_t kEndFills = 604;
inline constexpr uint16_t kBeginFonts = 611;
inline constexpr uint16_t kEndFonts = 612;
inline constexpr uint16_t kBeginBorders = 613;
inline constexpr uint16_t kEndBorders = 614;
inline constexpr uint16_t kBeginFmts = 615;
inline constexpr uint16_t kEndFmts = 616;
inline constexpr uint16_t kBeginCellXfs = 617;
inline constexpr uint16_t kEndCellXfs = 618;
inline constexpr uint16_t kBeginStyles = 619;
inline constexpr uint16_t kEndStyles = 620;
inline constexpr uint16_t kBeginCellStyleXfs = 626;
inline constexpr uint16_t kEndCellStyleXfs = 627;

// The workbook part.
inline constexpr uint16_t kBeginSheet = 129;
inline constexpr uint16_t kEndSheet = 130;
inline constexpr uint16_t kBeginBook = 131;
inline constexpr uint16_t kEndBook = 132;
inline constexpr uint16_t kBeginBundleShs = 143;
inline constexpr uint16_t kEndBundleShs = 144;
inline constexpr uint16_t kBeginSheetData = 145;
inline constexpr uint16_t kEndSheetData = 146;
inline constexpr uint16_t kWsDim = 148;
inline constexpr uint16_t kWbProp = 153;
inline constexpr uint16_t kBundleSh = 156;
inline constexpr uint16_t kBeginBookViews = 135;
inline constexpr uint16_t kEndBookViews = 136;
inline constexpr uint16_t kBookView = 158;

// More of the styles part, which a complete one holds.
inline constexpr uint16_t kBeginDxfs = 505;
inline constexpr uint16_t kEndDxfs = 506;
inline constexpr uint16_t kBeginTableStyles = 508;
inline constexpr uint16_t kEndTableStyles = 509;

}  // namespace gt::sheet::xlsb
