#pragma once

// The record types of legacy workbook streams that the reader and the writer
// use, each named once. Where an older BIFF version gives a record another
// type, the name says the version.

#include <cstdint>

namespace gt::sheet::biff {

// The BOF record of BIFF5-8; readBof knows the older ones.
inline constexpr uint16_t kBof = 0x0809;
inline constexpr uint16_t kEof = 0x000A;
inline constexpr uint16_t kContinue = 0x003C;

// What a BOF record opens.
inline constexpr uint16_t kGlobals = 0x0005;
inline constexpr uint16_t kWorksheet = 0x0010;
inline constexpr uint16_t kChart = 0x0020;
inline constexpr uint16_t kMacroSheet = 0x0040;
inline constexpr uint16_t kWorkspace = 0x0100;  // BIFF4: a workbook of several sheets

// Workbook globals.
inline constexpr uint16_t kFilePass = 0x002F;
inline constexpr uint16_t kTemplate = 0x0060;
inline constexpr uint16_t kCodePage = 0x0042;
inline constexpr uint16_t kWindow1 = 0x003D;
inline constexpr uint16_t kDateMode = 0x0022;
inline constexpr uint16_t kFont = 0x0031;
inline constexpr uint16_t kFormatBiff2 = 0x001E;  // BIFF2-3
inline constexpr uint16_t kFormat = 0x041E;       // BIFF4-8
inline constexpr uint16_t kXfBiff2 = 0x0043;
inline constexpr uint16_t kXfBiff3 = 0x0243;
inline constexpr uint16_t kXfBiff4 = 0x0443;
inline constexpr uint16_t kXf = 0x00E0;  // BIFF5-8
inline constexpr uint16_t kStyle = 0x0293;
inline constexpr uint16_t kBoundSheet = 0x0085;
inline constexpr uint16_t kSst = 0x00FC;
inline constexpr uint16_t kExtSst = 0x00FF;

// Worksheets.
inline constexpr uint16_t kWsBool = 0x0081;
inline constexpr uint16_t kDimensions = 0x0200;
inline constexpr uint16_t kWindow2 = 0x023E;
inline constexpr uint16_t kBlank = 0x0201;
inline constexpr uint16_t kMulBlank = 0x00BE;
inline constexpr uint16_t kNumber = 0x0203;
inline constexpr uint16_t kRk = 0x027E;
inline constexpr uint16_t kMulRk = 0x00BD;
inline constexpr uint16_t kLabel = 0x0204;
inline constexpr uint16_t kRichLabel = 0x00D6;  // RSTRING
inline constexpr uint16_t kLabelSst = 0x00FD;
inline constexpr uint16_t kBoolErr = 0x0205;
inline constexpr uint16_t kFormula = 0x0006;  // BIFF5-8
inline constexpr uint16_t kFormulaBiff3 = 0x0206;
inline constexpr uint16_t kFormulaBiff4 = 0x0406;
inline constexpr uint16_t kString = 0x0207;
// BIFF2 cell records, with three bytes of cell attributes where later ones
// keep an XF index.
inline constexpr uint16_t kBlankBiff2 = 0x0001;
inline constexpr uint16_t kIntegerBiff2 = 0x0002;
inline constexpr uint16_t kNumberBiff2 = 0x0003;
inline constexpr uint16_t kLabelBiff2 = 0x0004;
inline constexpr uint16_t kBoolErrBiff2 = 0x0005;
inline constexpr uint16_t kFormulaBiff2 = 0x0006;
inline constexpr uint16_t kStringBiff2 = 0x0007;

}  // namespace gt::sheet::biff
