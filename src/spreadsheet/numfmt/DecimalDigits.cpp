#include "spreadsheet/numfmt/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace gt::sheet {

namespace {

// Reads "d.ddde+XX" into digits and exponent.
void readScientific(const char* p, const char* end, DecimalDigits& d) {
  int n = 0;
  d.digits[n++] = *p++;
  if (*p == '.') ++p;
  while (p < end && *p != 'e' && n < DecimalDigits::kMaxDigits + 2) d.digits[n++] = *p++;
  d.count = n;
  ++p;  // 'e'
  bool negative = *p == '-';
  ++p;
  int exponent = 0;
  while (p < end) exponent = exponent * 10 + (*p++ - '0');
  d.exponent = negative ? -exponent : exponent;
}

}  // namespace

DecimalDigits DecimalDigits::of(double value) {
  DecimalDigits d;
  value = std::fabs(value);
  if (value == 0 || !std::isfinite(value)) return d;
  char buffer[32];
  if (value < std::numeric_limits<double>::min()) {
    // Subnormals carry fewer bits, so their shortest form says less.
    auto rounded = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::scientific, kMaxDigits - 1);
    readScientific(buffer, rounded.ptr, d);
    d.trimTrailingZeros();
    return d;
  }
  // The shortest form that reads back as the same double is the 15-digit
  // rounding whenever it has at most 15 digits (typed values mostly do), and
  // it is much cheaper to make than a fixed precision.
  auto shortest =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  readScientific(buffer, shortest.ptr, d);
  if (d.count > kMaxDigits) {
    // 16 or 17 digits: rounding them to 15 gives the same digits as rounding
    // the exact binary value unless the dropped part is within a unit or two
    // of one half; only then is the slow exact rounding needed.
    char sixteenth = d.digits[kMaxDigits];
    char seventeenth = d.count > kMaxDigits + 1 ? d.digits[kMaxDigits + 1] : '0';
    bool nearHalf =
        (sixteenth == '4' && seventeenth >= '7') || (sixteenth == '5' && seventeenth <= '3');
    if (nearHalf) {
      auto rounded = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, kMaxDigits - 1);
      readScientific(buffer, rounded.ptr, d);
    } else {
      d.keepLeading(kMaxDigits);
    }
  }
  d.trimTrailingZeros();
  return d;
}

char DecimalDigits::digitAt(int power) const {
  int index = exponent - power;
  if (index < 0 || index >= count) return '0';
  return digits[index];
}

void DecimalDigits::roundToDecimals(int decimals) {
  keepLeading(exponent + decimals + 1);
}

void DecimalDigits::roundToSignificant(int significant) {
  keepLeading(significant);
}

void DecimalDigits::keepLeading(int keep) {
  if (keep >= count) return;
  if (keep < 0) {
    count = 0;
    return;
  }
  bool roundUp = digits[keep] >= '5';
  count = keep;
  if (roundUp) {
    int i = keep - 1;
    while (i >= 0 && digits[i] == '9') {
      digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++digits[i];
    } else {
      // Carried past the first digit: the value is 10^(exponent+1).
      digits[0] = '1';
      count = 1;
      ++exponent;
    }
  }
  trimTrailingZeros();
}

void DecimalDigits::trimTrailingZeros() {
  while (count > 0 && digits[count - 1] == '0') --count;
}

}  // namespace gt::sheet
