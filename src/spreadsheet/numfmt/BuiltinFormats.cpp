// Excel's (en-US) codes for the built-in number format ids. Workbooks store
// only the id for these; ids without an entry have no built-in code.

#include <array>
#include <string_view>

#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {

namespace {

constexpr int kBuiltinCount = 50;

constexpr std::array<std::string_view, kBuiltinCount> kBuiltinCodes = [] {
  std::array<std::string_view, kBuiltinCount> codes{};
  codes[0] = "General";
  codes[1] = "0";
  codes[2] = "0.00";
  codes[3] = "#,##0";
  codes[4] = "#,##0.00";
  codes[5] = "($#,##0_);($#,##0)";
  codes[6] = "($#,##0_);[Red]($#,##0)";
  codes[7] = "($#,##0.00_);($#,##0.00)";
  codes[8] = "($#,##0.00_);[Red]($#,##0.00)";
  codes[9] = "0%";
  codes[10] = "0.00%";
  codes[11] = "0.00E+00";
  codes[12] = "# ?/?";
  codes[13] = "# ?\?/??";  // "?\?" keeps "??/" from reading as a trigraph
  codes[14] = "m/d/yyyy";
  codes[15] = "d-mmm-yy";
  codes[16] = "d-mmm";
  codes[17] = "mmm-yy";
  codes[18] = "h:mm AM/PM";
  codes[19] = "h:mm:ss AM/PM";
  codes[20] = "h:mm";
  codes[21] = "h:mm:ss";
  codes[22] = "m/d/yyyy h:mm";
  codes[37] = "#,##0_);(#,##0)";
  codes[38] = "#,##0_);[Red](#,##0)";
  codes[39] = "#,##0.00_);(#,##0.00)";
  codes[40] = "#,##0.00_);[Red](#,##0.00)";
  codes[41] = R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))";
  codes[42] = R"(_("$"* #,##0_);_("$"* \(#,##0\);_("$"* "-"_);_(@_))";
  codes[43] = R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))";
  codes[44] = R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))";
  codes[45] = "mm:ss";
  codes[46] = "[h]:mm:ss";
  codes[47] = "mm:ss.0";
  codes[48] = "##0.0E+0";
  codes[49] = "@";
  return codes;
}();

}  // namespace

std::string_view builtinFormatCode(int id) {
  if (id < 0 || id >= kBuiltinCount) return {};
  return kBuiltinCodes[static_cast<size_t>(id)];
}

}  // namespace gt::sheet
