#include "spreadsheet/numfmt/FractionApproximation.h"

#include <cmath>

namespace gt::sheet {

// The last convergent of the value's continued fraction whose denominator
// fits, as Excel shows it: 3.14159265 through "# ??/??" is "3  1/7", although
// 14/99 would be a little closer.
Fraction closestFraction(double value, uint64_t largestDenominator) {
  double whole = std::floor(value);
  if (value - whole == 0 || largestDenominator <= 1) {
    return {static_cast<uint64_t>(std::llround(value)), 1};
  }
  uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double x = value;
  for (int step = 0; step < 64; ++step) {
    double a = std::floor(x);
    auto term = static_cast<uint64_t>(a);
    uint64_t q2 = term * q1 + q0;
    if (q2 > largestDenominator) break;
    uint64_t p2 = term * p1 + p0;
    p0 = p1;
    q0 = q1;
    p1 = p2;
    q1 = q2;
    double rest = x - a;
    if (rest < 1e-12) break;
    x = 1 / rest;
  }
  return {p1, q1};
}

}  // namespace gt::sheet
