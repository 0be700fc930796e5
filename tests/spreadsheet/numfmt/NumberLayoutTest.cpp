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

}  // namespace
}  // namespace gt::sheet
