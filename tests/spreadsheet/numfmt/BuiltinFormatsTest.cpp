// A cell styled with a built-in number format id (as Excel writes them, with
// no code in the file) shows its value as Excel shows it; an id without a
// built-in code shows General.

#include <gtest/gtest.h>

#include <string>

#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {
namespace {

struct BuiltinCase {
  int id;
  double value;
  const char* shown;
};

void PrintTo(const BuiltinCase& c, std::ostream* out) {
  *out << "id " << c.id << " showing " << c.value;
}

class BuiltinFormat : public ::testing::TestWithParam<BuiltinCase> {};

TEST_P(BuiltinFormat, ShowsTheValueAsExcelDoes) {
  const BuiltinCase& c = GetParam();
  EXPECT_EQ(formatNumber(c.value, builtinFormatCode(c.id)), c.shown);
}

constexpr double kHalfPastNoon = 0.5 + 30.0 / 1440;

INSTANTIATE_TEST_SUITE_P(
    Ids, BuiltinFormat,
    ::testing::Values(BuiltinCase{0, 1234.5, "1234.5"}, BuiltinCase{1, 1234.5, "1235"},
                      BuiltinCase{2, 1234.5, "1234.50"}, BuiltinCase{3, 1234.5, "1,235"},
                      BuiltinCase{4, 1234.5, "1,234.50"}, BuiltinCase{9, 0.125, "13%"},
                      BuiltinCase{10, 0.125, "12.50%"}, BuiltinCase{11, 1234.5, "1.23E+03"},
                      BuiltinCase{12, 1.25, "1 1/4"}, BuiltinCase{13, 1.25, "1  1/4 "},
                      BuiltinCase{14, 45356, "3/5/2024"}, BuiltinCase{15, 45356, "5-Mar-24"},
                      BuiltinCase{16, 45356, "5-Mar"}, BuiltinCase{17, 45356, "Mar-24"},
                      BuiltinCase{18, kHalfPastNoon, "12:30 PM"},
                      BuiltinCase{19, kHalfPastNoon, "12:30:00 PM"},
                      BuiltinCase{20, kHalfPastNoon, "12:30"},
                      BuiltinCase{21, kHalfPastNoon, "12:30:00"},
                      BuiltinCase{22, 45356.75, "3/5/2024 18:00"}, BuiltinCase{37, 1234, "1,234 "},
                      BuiltinCase{37, -1234, "(1,234)"}, BuiltinCase{38, -1234, "(1,234)"},
                      BuiltinCase{39, -3, "(3.00)"}, BuiltinCase{40, -3, "(3.00)"},
                      BuiltinCase{41, 1234.5, " 1,235 "}, BuiltinCase{42, 1234.5, " $1,235 "},
                      BuiltinCase{43, 1234.5, " 1,234.50 "}, BuiltinCase{44, 1234.5, " $1,234.50 "},
                      BuiltinCase{44, -3, " $(3.00)"}, BuiltinCase{44, 0, " $-   "},
                      BuiltinCase{45, 60.0 / 86400, "01:00"}, BuiltinCase{46, 1.5, "36:00:00"},
                      BuiltinCase{47, 60.5 / 86400, "01:00.5"}, BuiltinCase{48, 1234.5, "1.2E+3"},
                      BuiltinCase{49, 5, "5"},
                      // Ids without a built-in code.
                      BuiltinCase{-1, 1234.5, "1234.5"}, BuiltinCase{23, 1234.5, "1234.5"},
                      BuiltinCase{36, 1234.5, "1234.5"}, BuiltinCase{50, 1234.5, "1234.5"},
                      BuiltinCase{164, 1234.5, "1234.5"}));

}  // namespace
}  // namespace gt::sheet
