// Where the parts of a number stand among the literals of its section, and
// how its scaling marks act: scientific notation, literals between digit
// placeholders, percent and thousands scaling.

#include "ShownCase.h"

namespace gt::sheet {
namespace {

// Rule: in scientific notation the E (as written, upper or lower case) stands
// where it is written and the exponent's sign right before the exponent's
// first digit, after any literal between them; "E+" signs both ways, "E-"
// only negative exponents. A comma after the mantissa does not scale it, a
// percent sign does (the mantissa is of the value times 100).
class ScientificWithLiterals : public ShownAsExcel {};
TEST_P(ScientificWithLiterals, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Table, ScientificWithLiterals,
    ::testing::Values(
        ShownCase{12345, "#.#|e+|#", "1.2|e|+4"}, ShownCase{0.000123, "#.#|e-|#", "1.2|e|-4"},
        ShownCase{12345, "#.#|e-|#", "1.2|e|4"}, ShownCase{12345, "0 E+ 0", "1 E +4"},
        ShownCase{0.00012, "0 E+ 0", "1 E -4"}, ShownCase{12345, "0.0E+\"x\"00", "1.2Ex+04"},
        ShownCase{-12345, "0.0E+\" \"0", "-1.2E +4"},
        // Thousands and percent in the mantissa.
        ShownCase{123456.789, "#,e-#", "1e5"}, ShownCase{123456.789, "0.0,E+0", "1.2E+5"},
        ShownCase{123456.789, "0%E+0", "1%E+7"}, ShownCase{1234567, "#,##0.0E+00", "123.5E+04"},
        // Unchanged: no literal between the parts.
        ShownCase{12345, "0.00E+00", "1.23E+04"}, ShownCase{0.5, "0.00e-00", "5.00e-01"}));

// Rule: literals between digit placeholders stay where they stand. The digits
// fill the placeholders from the right across the literals, the leftmost
// placeholder taking every digit left over. A ',' right after an integer
// placeholder with more integer placeholders later (past literals too) marks
// grouping, which applies only while the integer placeholders stand in one
// run. Decimal placeholders with no integer placeholder still show the
// integer digits, right before the point.
class LiteralsBetweenDigits : public ShownAsExcel {};
TEST_P(LiteralsBetweenDigits, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Table, LiteralsBetweenDigits,
    ::testing::Values(ShownCase{12, "0 0", "1 2"}, ShownCase{5, "0 0", "0 5"},
                      ShownCase{123, "0 0", "12 3"}, ShownCase{12, "#\\:#", "1:2"},
                      ShownCase{1234, "#\\:#", "123:4"}, ShownCase{0, "#\\:#", ":"},
                      ShownCase{123, "#-#-#", "1-2-3"}, ShownCase{23, "#-#-#", "-2-3"},
                      ShownCase{12345, "#-#-#", "123-4-5"}, ShownCase{0, "0-0-0", "0-0-0"},
                      ShownCase{12, "0,x0", "1x2"}, ShownCase{1234, "0,x0", "123x4"},
                      ShownCase{1234567, "0,\"x\"0", "123456x7"},
                      ShownCase{12345678, "#,##0 0", "1234567 8"},
                      ShownCase{1234567.891, "#,##0.0 0", "1,234,567.8 9"},
                      ShownCase{1.256, "0.0-0-0", "1.2-5-6"}, ShownCase{1.25, "0.0.0", "1.2.5"},
                      ShownCase{12, "0\\.0", "1.2"}, ShownCase{12.5, ".00", "12.50"},
                      ShownCase{0.5, ".0", ".5"}, ShownCase{1234.5678, "\"x\".##", "x1234.57"}));

// Rule: a run of commas after the integer part's last placeholder, with only
// percent signs between, divides by a thousand per comma; every percent sign
// multiplies by a hundred, so "%%" multiplies by ten thousand. A comma after a
// literal is shown.
class MixedScaling : public ShownAsExcel {};
TEST_P(MixedScaling, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Table, MixedScaling,
    ::testing::Values(ShownCase{1234567, "0,%", "123457%"}, ShownCase{1234567, "0%,", "123457%"},
                      ShownCase{1234567, "0.0%,", "123456.7%"}, ShownCase{0.5, "0.0%,", "0.1%"},
                      ShownCase{1234567, "#,##0%,,", "123%"}, ShownCase{1234567, "0,%,", "123%"},
                      ShownCase{1234567, "#,##0,%", "123,457%"},
                      ShownCase{1234567, "0\"x\",", "1234567x,"}, ShownCase{1, "0%%", "10000%%"},
                      ShownCase{0.0123, "0.0%%", "123.0%%"},
                      ShownCase{1234567, "0%%,", "12345670%%"},
                      ShownCase{0.5, "0%\"x\"%", "5000%x%"}));

}  // namespace
}  // namespace gt::sheet
