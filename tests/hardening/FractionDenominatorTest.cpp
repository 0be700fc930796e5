// Fixed fraction denominators beyond 65535 were cut to 16 bits: "# ?/100000"
// showed 1.5 as "1 17232/34464" and "# ?/65536" lost its denominator.

#include <gtest/gtest.h>

#include <string>

#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::hardening {
namespace {

struct FractionCase {
  std::string code;
  double value;
  std::string shown;
};

class FixedDenominator : public testing::TestWithParam<FractionCase> {};

TEST_P(FixedDenominator, IsShownWhole) {
  const FractionCase& c = GetParam();
  EXPECT_EQ(sheet::formatNumber(c.value, c.code), c.shown) << c.code;
}

INSTANTIATE_TEST_SUITE_P(Codes, FixedDenominator,
                         testing::Values(FractionCase{"# ?/8", 1.5, "1 4/8"},
                                         FractionCase{"# ?/65535", 1.5, "1 32768/65535"},
                                         FractionCase{"# ?/65536", 1.5, "1 32768/65536"},
                                         FractionCase{"# ?/100000", 1.5, "1 50000/100000"},
                                         FractionCase{"?/250000", 0.25, "62500/250000"}));

}  // namespace
}  // namespace gt::hardening
