#include "spreadsheet/DecimalDigits.h"

#include <charconv>
#include <cmath>

namespace gt::sheet {

DecimalDigits DecimalDigits::of(double value) {
  DecimalDigits d;
  value = std::fabs(value);
  if (value == 0 || !std::isfinite(value)) return d;
  // "d.dddddddddddddde+XXX": the first digit, 14 more, then the exponent.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                              kMaxDigits - 1);
  const char* p = buffer;
  d.digits[0] = *p++;
  if (*p == '.') ++p;
  int n = 1;
  while (p < result.ptr && *p != 'e') d.digits[n++] = *p++;
  d.count = n;
  ++p;  // 'e'
  bool negative = *p == '-';
  ++p;
  int exponent = 0;
  while (p < result.ptr) exponent = exponent * 10 + (*p++ - '0');
  d.exponent = negative ? -exponent : exponent;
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
