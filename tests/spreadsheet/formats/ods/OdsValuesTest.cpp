/*
 * Checks the ODS value parsers on their own: dates become serial days counted from 1899-12-30, ISO
 * durations become fractions of a day, plain numbers are read, and repeat counts are parsed. Each
 * parser gives an empty optional for input it does not accept. expectValue compares presence first
 * and then the value within 1e-9. The date and duration tables pair accepted forms with near
 * misses that must be refused.
 */
#include "spreadsheet/formats/ods/OdsValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gt::sheet {
namespace {

struct ValueCase {
  std::string text;
  std::optional<double> expected;
};

void PrintTo(const ValueCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

// ASSERT stops the check when presence differs, before actual would be dereferenced.
void expectValue(const std::optional<double>& actual, const std::optional<double>& expected) {
  ASSERT_EQ(actual.has_value(), expected.has_value());
  if (expected) {
    EXPECT_NEAR(*actual, *expected, 1e-9);
  }
}

class OdsDateTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OdsDateTest, GivesSerialDaysFrom18991230) {
  expectValue(parseOdsDate(GetParam().text), GetParam().expected);
}

// 1899-12-30 is day 0, so earlier dates are negative. 1900-03-01 is 61 (1 + 31 + 28 + 1) by plain
// calendar counting. Zone suffixes leave the clock time as written: both 12:00Z and 12:00+02:00
// give .5. Fractional seconds count, as 0.5/86400. Single-digit fields, an empty time and trailing
// text are refused.
INSTANTIATE_TEST_SUITE_P(
    Dates, OdsDateTest,
    ::testing::Values(ValueCase{"1899-12-30", 0.0}, ValueCase{"1899-12-31", 1.0},
                      ValueCase{"1900-03-01", 61.0}, ValueCase{"2024-03-05", 45356.0},
                      ValueCase{"2000-02-29", 36585.0}, ValueCase{"1899-12-29", -1.0},
                      ValueCase{"2024-03-05T18:00:00", 45356.75},
                      ValueCase{"2024-03-05T06:00:00.5", 45356.25 + 0.5 / 86400},
                      ValueCase{"2024-03-05T12:00:00Z", 45356.5},
                      ValueCase{"2024-03-05T12:00:00+02:00", 45356.5},
                      ValueCase{"9999-12-31", 2958465.0}, ValueCase{"2024-3-5", std::nullopt},
                      ValueCase{"2024-13-01", std::nullopt}, ValueCase{"2024-03-05T", std::nullopt},
                      ValueCase{"2024-03-05T1:00:00", std::nullopt},
                      ValueCase{"2024-03-05 junk", std::nullopt}, ValueCase{"", std::nullopt}));

class OdsDurationTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OdsDurationTest, GivesFractionOfADay) {
  expectValue(parseOdsDuration(GetParam().text), GetParam().expected);
}

// A leading minus negates the result (-PT6H is -0.25). Days may come before T (P1DT6H is 1.25),
// and minutes may pass 59 (PT90M). Years, D after T, a missing P, an empty PT and a number without
// a unit are refused.
INSTANTIATE_TEST_SUITE_P(
    Durations, OdsDurationTest,
    ::testing::Values(ValueCase{"PT12H30M00S", 0.5 + 30.0 / 1440}, ValueCase{"PT00H00M00S", 0.0},
                      ValueCase{"PT36H00M00S", 1.5}, ValueCase{"PT0H0M1.5S", 1.5 / 86400},
                      ValueCase{"-PT6H", -0.25}, ValueCase{"P1DT6H", 1.25},
                      ValueCase{"PT90M", 90.0 / 1440}, ValueCase{"P1Y", std::nullopt},
                      ValueCase{"PT5D", std::nullopt}, ValueCase{"T12H", std::nullopt},
                      ValueCase{"PT", std::nullopt}, ValueCase{"PT12H30", std::nullopt},
                      ValueCase{"", std::nullopt}));

class OdsNumberTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OdsNumberTest, ReadsPlainNotation) {
  expectValue(parseOdsNumber(GetParam().text), GetParam().expected);
}

// Only dot-decimal notation is accepted, exponents included. A comma decimal, inf and nan are
// refused.
INSTANTIATE_TEST_SUITE_P(Numbers, OdsNumberTest,
                         ::testing::Values(ValueCase{"1.5", 1.5}, ValueCase{"-3", -3.0},
                                           ValueCase{"+2", 2.0}, ValueCase{"1E-05", 1e-5},
                                           ValueCase{"0.1", 0.1}, ValueCase{"", std::nullopt},
                                           ValueCase{"1,5", std::nullopt},
                                           ValueCase{"inf", std::nullopt},
                                           ValueCase{"nan", std::nullopt}));

// A count must be a whole number of at least 1; zero, negatives, fractions and empty text are
// refused.
TEST(OdsRepeatTest, AcceptsPositiveWholeNumbersOnly) {
  EXPECT_EQ(parseOdsRepeat("1"), 1);
  EXPECT_EQ(parseOdsRepeat("1048550"), 1048550);
  EXPECT_EQ(parseOdsRepeat("0"), std::nullopt);
  EXPECT_EQ(parseOdsRepeat("-2"), std::nullopt);
  EXPECT_EQ(parseOdsRepeat("2.5"), std::nullopt);
  EXPECT_EQ(parseOdsRepeat(""), std::nullopt);
}

// A 26-digit count is neither refused nor wrapped: the result stays between 2^32 and 2^50, which
// is past every sheet limit.
TEST(OdsRepeatTest, HoldsAbsurdCountsBelowOverflow) {
  const std::optional<int64_t> huge = parseOdsRepeat("99999999999999999999999999");
  ASSERT_TRUE(huge.has_value());
  EXPECT_GT(*huge, int64_t{1} << 32);
  EXPECT_LT(*huge, int64_t{1} << 50);
}

}  // namespace
}  // namespace gt::sheet
