// Fractions whose parts are separated by literals or spaces.

#include "ShownCase.h"

namespace gt::sheet {
namespace {

// Rule: the numerator is the run of placeholders nearest before the '/',
// literals allowed between them; any placeholders before it are the integer
// part. A '/' after a placeholder is the bar when a placeholder or a number
// (a fixed denominator) follows it, past literals too. Every literal keeps its
// place. Those between the integer part and the numerator show as written
// once the integer part shows a digit; else they become spaces when the
// fraction has padded placeholders ('?', '0' or a fixed denominator) and
// vanish when its placeholders are '#'. A whole number shows no fraction:
// its placeholders, bar and inner literals become spaces or vanish the same
// way. The fraction itself is the last continued-fraction convergent whose
// denominator has at most as many digits as its placeholders.
class FractionsWithLiterals : public ShownAsExcel {};
TEST_P(FractionsWithLiterals, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Table, FractionsWithLiterals,
    ::testing::Values(ShownCase{23.75, "#\\:#/#", "23:3/4"}, ShownCase{0.75, "#\\:#/#", "3/4"},
                      ShownCase{0.75, "#\\:?/?", " 3/4"}, ShownCase{3.75, "#_#/#", "15 /4"},
                      ShownCase{3.75, "? ?=/=?", "3 3=/=4"}, ShownCase{3, "? ?=/=?", "3      "},
                      ShownCase{1, "#\\:?=/=?", "1      "}, ShownCase{1, "#\\:#=/=#", "1"},
                      ShownCase{23.75, "#\\:?=/=?", "23:3=/=4"},
                      ShownCase{3.75, "#\"x\"?/?", "3x3/4"},
                      ShownCase{3.75, "0 ?/\"z\"?", "3 3/z4"}, ShownCase{3, "0 ?/\"z\"?", "3     "},
                      ShownCase{0.5, "?/ ?", "1/ 2"}, ShownCase{3.75, "# ?/?\"end\"", "3 3/4end"},
                      // Fixed denominators after literals.
                      ShownCase{12.34567, "# 0/=16", "12 6/=16"},
                      ShownCase{100.01, "0?/=16", "1600/=16"}, ShownCase{3, "#\\:?/8", "3    "},
                      // Approximations: the convergent, not a closer fraction ("?\?" keeps
                      // "??/" from reading as a trigraph).
                      ShownCase{3.14159265, "# ?\?/??", "3  1/7 "},
                      ShownCase{123.456, "# ?\?/??", "123 26/57"},
                      ShownCase{1.25, "# ?/?", "1 1/4"}));

// Rule: a negative number keeps its minus sign in a fraction even when the
// fraction rounds to zero; the rest shows as for zero ("0" and the spaces of
// padded placeholders, or "0/1" without an integer part).
class NegativeFractionsNearZero : public ShownAsExcel {};
TEST_P(NegativeFractionsNearZero, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Table, NegativeFractionsNearZero,
    ::testing::Values(ShownCase{-0.01, "# ?/?", "-0    "}, ShownCase{-0.01, "# ?\?/??", "-0      "},
                      ShownCase{-0.01, "0 ?/?", "-0    "}, ShownCase{-0.01, "?/?", "-0/1"},
                      ShownCase{-0.01, "# #/#", "-0"}, ShownCase{0.01, "# ?/?", "0    "},
                      ShownCase{-0.01, "# ?/4", "-0    "}, ShownCase{-1.01, "# ?/?", "-1    "},
                      // A section of its own for negatives shows no minus.
                      ShownCase{-0.01, "# ?/?;(# ?/?)", "(0    )"}));

}  // namespace
}  // namespace gt::sheet
