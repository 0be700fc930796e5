// General in a column wide enough for the text: Excel's at most 11 characters,
// the minus sign not counted.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {
namespace {

struct GeneralCase {
  double value;
  const char* shown;
};

class GeneralFormatTest : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralFormatTest, ShowsAsExcel) {
  EXPECT_EQ(formatNumber(GetParam().value, "General"), GetParam().shown)
      << "value " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Integers, GeneralFormatTest,
                         ::testing::Values(GeneralCase{0, "0"}, GeneralCase{-0.0, "0"},
                                           GeneralCase{1, "1"}, GeneralCase{-1, "-1"},
                                           GeneralCase{12345678900, "12345678900"},
                                           GeneralCase{-12345678900, "-12345678900"},
                                           GeneralCase{99999999999, "99999999999"},
                                           GeneralCase{123456789000, "1.23457E+11"},
                                           GeneralCase{-123456789000, "-1.23457E+11"},
                                           GeneralCase{100000000000, "1E+11"},
                                           GeneralCase{1e15, "1E+15"},
                                           GeneralCase{123456789012345, "1.23457E+14"},
                                           GeneralCase{2147483648.0, "2147483648"}));

INSTANTIATE_TEST_SUITE_P(
    Decimals, GeneralFormatTest,
    ::testing::Values(GeneralCase{0.0123456789, "0.012345679"},
                      GeneralCase{-0.0123456789, "-0.012345679"},
                      GeneralCase{1.0 / 3, "0.333333333"}, GeneralCase{-1.0 / 3, "-0.333333333"},
                      GeneralCase{1234567.891234, "1234567.891"},
                      GeneralCase{123456.7890123, "123456.789"}, GeneralCase{0.1 + 0.2, "0.3"},
                      GeneralCase{2.675, "2.675"}, GeneralCase{1.5, "1.5"},
                      // Rounding to 11 characters reaches the next integer.
                      GeneralCase{9.9999999999, "10"}, GeneralCase{1234567890.5, "1234567891"},
                      GeneralCase{99999999999.6, "1E+11"}));

INSTANTIATE_TEST_SUITE_P(
    SmallNumbers, GeneralFormatTest,
    ::testing::Values(GeneralCase{0.0001, "0.0001"}, GeneralCase{0.000123456789, "0.000123457"},
                      GeneralCase{0.00001, "1E-05"}, GeneralCase{0.000012345, "1.2345E-05"},
                      GeneralCase{1e-10, "1E-10"}, GeneralCase{-1e-10, "-1E-10"},
                      GeneralCase{1.23456789e-100, "1.2346E-100"}));

INSTANTIATE_TEST_SUITE_P(LargeExponents, GeneralFormatTest,
                         ::testing::Values(GeneralCase{1e20, "1E+20"},
                                           GeneralCase{9.99999999999e99, "1E+100"},
                                           GeneralCase{1.23456789e100, "1.2346E+100"},
                                           GeneralCase{1e308, "1E+308"}));

TEST(GeneralFormat, EmptyCodeAndAtSignShowNumbersAsGeneral) {
  for (const char* code : {"", "General", "general", "@"}) {
    EXPECT_EQ(formatNumber(123456789000, code), "1.23457E+11") << code;
    EXPECT_EQ(formatNumber(0.5, code), "0.5") << code;
  }
}

TEST(GeneralFormat, TextPassesUnchanged) {
  std::string out = "x";
  numberFormatFor("General").formatText("12 apples", out);
  EXPECT_EQ(out, "x12 apples");
  out.clear();
  numberFormatFor("@").formatText("007", out);
  EXPECT_EQ(out, "007");
}

TEST(GeneralFormat, SameCodeGivesSameParsedFormat) {
  EXPECT_EQ(&numberFormatFor("0.00"), &numberFormatFor(std::string("0.00")));
  EXPECT_NE(&numberFormatFor("0.00"), &numberFormatFor("0.000"));
}

}  // namespace
}  // namespace gt::sheet
