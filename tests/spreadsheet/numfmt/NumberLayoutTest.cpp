// Where the parts of a number stand among the literals of its section, and
// how its scaling marks act: scientific notation, literals between digit
// placeholders, percent and thousands scaling.

#include "ShownCase.h"

namespace gt::sheet {
namespace {

// Rule: in scientific notation the E (as written, upper or lower case) stands
// where it is written and the exponent's sign right before the exponent's
// first digit, after any literal between them; "E+" signs both ways, "E-"
// only negative exponents. Neither a comma nor a percent sign scales the
// mantissa: a '%' before or after the E is shown as written, and the exponent
// is of the value itself.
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
        ShownCase{123456.789, "0%E+0", "1%E+5"}, ShownCase{1234567, "#,##0.0E+00", "123.5E+04"},
        // Excel's own TEXT() results.
        ShownCase{123456.789, "|#%e-#|", "|1%e5|"}, ShownCase{123456.789, "|#e+#%|", "|1e+5%|"},
        ShownCase{0.1234, "#e-#%", "1e-1%"}, ShownCase{12345, "#%e+#", "1%e+4"},
        // Unchanged: no literal between the parts.
        ShownCase{12345, "0.00E+00", "1.23E+04"}, ShownCase{0.5, "0.00e-00", "5.00e-01"}));

// Rule: the mantissa has as many integer digits as its integer placeholders,
// the exponent a multiple of their count ("####.####E-#" shows 123456.789 as
// 12.3457E4, seven placeholders "123,456.789E0"); '#' drops leading zeros,
// '0' keeps them, '?' pads with spaces, and a ',' among them groups. Zero
// fills every integer placeholder with '0'. With
// no integer placeholder the mantissa stays below 1: ".0E+0" shows 1000 as
// ".1E+4". Exponent placeholders pad after the sign ("+ 142").
class ScientificMantissas : public ShownAsExcel {};
TEST_P(ScientificMantissas, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Table, ScientificMantissas,
    ::testing::Values(
        // Excel's own TEXT() results.
        ShownCase{123456.789, "|#|e-|#|", "|1|e|5|"},
        ShownCase{123456.789, "|####.####|e-|#|", "|12.3457|e|4|"},
        ShownCase{123456.789, "|#,######.####|e-|#|", "|123,456.789|e|0|"},
        ShownCase{123456.789, "|0000.0000|e-|0|", "|0012.3457|e|4|"},
        ShownCase{123456.789, "|????.????|e-|?|", "|  12.3457|e|4|"},
        ShownCase{1.23456789e-5, "|0000000.0000|e-|0|", "|0000123.4568|e|-7|"},
        ShownCase{1.2345678000000001e+142, "|#.#|e+|????|", "|1.2|e|+ 142|"},
        ShownCase{0, "|#.#|e+|#|", "|0.|e|+0|"}, ShownCase{0, "|####.####|e-|#|", "|0000.|e|0|"},
        ShownCase{0, "|?,??????.????|e+|?|", "|0,000,000.    |e|+0|"},
        ShownCase{1.23456789e-5, "|?,??????.????|e-|?|", "|      123.4568|e|-7|"},
        ShownCase{123456.789, "#,######.####|E+|#", "123,456.789|E|+0"},
        ShownCase{123456.789, "?,??????.????|e-|?", "  123,456.789 |e|0"},
        ShownCase{0, "##0.0E+0", "000.0E+0"}, ShownCase{0, "#,##0.0E+00", "0,000.0E+00"},
        ShownCase{0, "#.##E+00", "0.E+00"}, ShownCase{0, "?.??E+00", "0.  E+00"},
        // No integer placeholder.
        ShownCase{1000, ".0E+0", ".1E+4"}, ShownCase{123456789, ".0E+0", ".1E+9"},
        ShownCase{0.000123, ".00E+00", ".12E-03"}, ShownCase{0.996, ".0E+0", ".1E+1"},
        ShownCase{-1000, ".0E+0", "-.1E+4"}, ShownCase{0, ".0E+0", ".0E+0"}));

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
