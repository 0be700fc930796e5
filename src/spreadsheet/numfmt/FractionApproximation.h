#pragma once

// The fraction that the "# ?/?" formats show for a number, with a bounded
// denominator.

#include <cstdint>

namespace gt::sheet {

struct Fraction {
  uint64_t numerator = 0;
  uint64_t denominator = 1;
};

// value >= 0; largestDenominator >= 1.
Fraction closestFraction(double value, uint64_t largestDenominator);

}  // namespace gt::sheet
