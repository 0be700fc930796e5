// Texts and truth values through a format code: what the text section shows,
// and a code of one literal-only section, which shows its literals for every
// cell.

#include <gtest/gtest.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "ShownCase.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::sheet {
namespace {

// Rule: a text shows through the code's text section: the fourth section, or
// the first that holds only literals and '@', with '@' standing for the text.
// A code whose only section holds literals alone (no placeholder, no
// condition) shows those literals for texts too. Any other code shows the
// text as it is.
struct TextCase {
  const char* text;
  const char* code;
  const char* shown;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) {
  return out << "\"" << c.text << "\" through [" << c.code << "]";
}

class TextsThroughTheCode : public ::testing::TestWithParam<TextCase> {};
TEST_P(TextsThroughTheCode, Shows) {
  std::string out;
  numberFormatFor(GetParam().code).formatText(GetParam().text, out);
  EXPECT_EQ(out, GetParam().shown) << GetParam();
}
INSTANTIATE_TEST_SUITE_P(
    Table, TextsThroughTheCode,
    ::testing::Values(TextCase{"abc", "\"hi\"", "hi"}, TextCase{"abc", "\\h\\i", "hi"},
                      TextCase{"abc", "[Red]\"hi\"", "hi"}, TextCase{"abc", "-@-", "-abc-"},
                      TextCase{"abc", "\"x\"@@", "xabcabc"},
                      // Not a single literal-only section: the text as it is.
                      TextCase{"abc", "\"hi\";\"neg\"", "abc"}, TextCase{"abc", "0", "abc"},
                      TextCase{"abc", "[>5]\"big\"", "abc"}, TextCase{"abc", "\"n\"0", "abc"}));

// Rule: TRUE and FALSE show as the texts "TRUE" and "FALSE" would.
struct BooleanCase {
  bool value;
  const char* code;
  const char* shown;
};

std::ostream& operator<<(std::ostream& out, const BooleanCase& c) {
  return out << (c.value ? "TRUE" : "FALSE") << " through [" << c.code << "]";
}

class BooleansThroughTheCode : public ::testing::TestWithParam<BooleanCase> {};
TEST_P(BooleansThroughTheCode, Shows) {
  std::string out;
  numberFormatFor(GetParam().code).formatBoolean(GetParam().value, out);
  EXPECT_EQ(out, GetParam().shown) << GetParam();
}
INSTANTIATE_TEST_SUITE_P(
    Table, BooleansThroughTheCode,
    ::testing::Values(BooleanCase{true, "\"hi\"", "hi"}, BooleanCase{false, "\\h\\i", "hi"},
                      BooleanCase{true, "-@-", "-TRUE-"}, BooleanCase{false, "-@-", "-FALSE-"},
                      BooleanCase{true, "0;0;0;\"<\"@\">\"", "<TRUE>"},
                      BooleanCase{false, ";;;", ""}, BooleanCase{true, "General", "TRUE"},
                      BooleanCase{false, "0.00", "FALSE"}));

// Numbers keep their own section: the literals, with the minus of a negative.
class NumbersThroughALiteralOnlyCode : public ShownAsExcel {};
TEST_P(NumbersThroughALiteralOnlyCode, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Table, NumbersThroughALiteralOnlyCode,
                         ::testing::Values(ShownCase{5, "\"hi\"", "hi"},
                                           ShownCase{-5, "\"hi\"", "-hi"},
                                           ShownCase{0, "\\h\\i", "hi"}));

// End to end: truth values and texts of a workbook written by libxlsxwriter
// read back through the engine.
TEST(TextSectionsInAWorkbook, TruthValuesAndTextsShowThroughTheirCellsCodes) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("glyphtrawl-text-sections-" + std::to_string(::getpid()) + ".xlsx");
  lxw_workbook* workbook = workbook_new(path.c_str());
  ASSERT_NE(workbook, nullptr);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Values");
  lxw_format* literal = workbook_add_format(workbook);
  format_set_num_format(literal, "\"hi\"");
  lxw_format* framed = workbook_add_format(workbook);
  format_set_num_format(framed, "-@-");
  worksheet_write_boolean(sheet, 0, 0, 1, literal);
  worksheet_write_boolean(sheet, 0, 1, 0, framed);
  worksheet_write_string(sheet, 0, 2, "abc", literal);
  worksheet_write_boolean(sheet, 0, 3, 1, nullptr);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

  Application application;
  const Sheet& read = application.open(path.string()).sheet(1);
  EXPECT_EQ(read.text(1, 1), "hi");
  EXPECT_EQ(read.text(1, 2), "-FALSE-");
  EXPECT_EQ(read.text(1, 3), "hi");
  EXPECT_EQ(read.text(1, 4), "TRUE");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace gt::sheet
