#pragma once

// The decimal digits of a non-negative number as a spreadsheet keeps it: at
// most 15 significant digits, rounded half away from zero at a chosen place.

namespace gt::sheet {

struct DecimalDigits {
  static constexpr int kMaxDigits = 15;

  // Significant digits '0'..'9' without trailing zeros; count 0 means zero.
  char digits[kMaxDigits + 2] = {};
  int count = 0;
  // Power of ten of the first digit: value = d0.d1d2... x 10^exponent.
  int exponent = 0;

  // The digits of |value| rounded to 15 significant digits.
  static DecimalDigits of(double value);

  bool isZero() const { return count == 0; }
  // Digit at a power of ten ('0' outside the stored digits).
  char digitAt(int power) const;
  // Number of digits before the decimal point (0 when below 1).
  int integerDigitCount() const { return count == 0 || exponent < 0 ? 0 : exponent + 1; }

  // Rounds half away from zero so that no digit below 10^-decimals remains.
  void roundToDecimals(int decimals);
  // Rounds half away from zero to at most `significant` digits.
  void roundToSignificant(int significant);

 private:
  void keepLeading(int keep);
  void trimTrailingZeros();
};

}  // namespace gt::sheet
