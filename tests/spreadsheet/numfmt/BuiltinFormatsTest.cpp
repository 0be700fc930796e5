#include <gtest/gtest.h>

#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {
namespace {

TEST(BuiltinFormats, KnownIdsHaveExcelCodes) {
  EXPECT_EQ(builtinFormatCode(0), "General");
  EXPECT_EQ(builtinFormatCode(4), "#,##0.00");
  EXPECT_EQ(builtinFormatCode(13), "# ?\?/??");
  EXPECT_EQ(builtinFormatCode(14), "m/d/yyyy");
  EXPECT_EQ(builtinFormatCode(22), "m/d/yyyy h:mm");
  EXPECT_EQ(builtinFormatCode(37), "#,##0_);(#,##0)");
  EXPECT_EQ(builtinFormatCode(44), R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))");
  EXPECT_EQ(builtinFormatCode(47), "mm:ss.0");
  EXPECT_EQ(builtinFormatCode(49), "@");
}

TEST(BuiltinFormats, IdsWithoutCodeAreEmpty) {
  for (int id : {-1, 23, 30, 36, 50, 164}) EXPECT_TRUE(builtinFormatCode(id).empty()) << id;
}

}  // namespace
}  // namespace gt::sheet
