#include "spreadsheet/numfmt/GeneralFormat.h"

#include <cmath>
#include <cstdlib>

namespace gt::sheet {

namespace {

constexpr int kGeneralWidth = 11;
// Below 10^-4 General uses scientific notation (0.0001 shows as "0.0001",
// 0.00001 as "1E-05").
constexpr int kSmallestPlainExponent = -4;
// An integer part of 11 digits still fits; 12 digits do not.
constexpr int kLargestPlainExponent = kGeneralWidth - 1;

void appendScientificGeneral(DecimalDigits digits, std::string& out) {
  // "d.ddddE+XX": the mantissa gets what the exponent leaves of 11 characters.
  auto mantissaDigits = [](int exponent) {
    int exponentWidth = std::abs(exponent) >= 100 ? 3 : 2;
    return kGeneralWidth - 2 /* "E+" */ - exponentWidth - 1 /* "." */;
  };
  digits.roundToSignificant(mantissaDigits(digits.exponent));
  // A carry can lengthen the exponent (9.99999E+99 -> 1E+100).
  digits.roundToSignificant(mantissaDigits(digits.exponent));
  out += digits.digits[0];
  if (digits.count > 1) {
    out += '.';
    out.append(digits.digits + 1, digits.count - 1);
  }
  appendExponent(digits.exponent, true, 2, out);
}

}  // namespace

void appendExponent(int exponent, bool plusSign, int minDigits, std::string& out) {
  out += 'E';
  if (exponent < 0) {
    out += '-';
  } else if (plusSign) {
    out += '+';
  }
  char buffer[12];
  int n = 0;
  unsigned magnitude = static_cast<unsigned>(std::abs(exponent));
  do {
    buffer[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  for (int i = n; i < minDigits; ++i) out += '0';
  while (n > 0) out += buffer[--n];
}

void appendPlainDecimal(const DecimalDigits& digits, std::string& out) {
  if (digits.isZero()) {
    out += '0';
    return;
  }
  if (digits.exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-digits.exponent - 1), '0');
    out.append(digits.digits, digits.count);
    return;
  }
  int integerDigits = digits.exponent + 1;
  if (digits.count <= integerDigits) {
    out.append(digits.digits, digits.count);
    out.append(static_cast<size_t>(integerDigits - digits.count), '0');
    return;
  }
  out.append(digits.digits, integerDigits);
  out += '.';
  out.append(digits.digits + integerDigits, digits.count - integerDigits);
}

void appendGeneral(double value, std::string& out) {
  if (std::isnan(value) || std::isinf(value)) {
    out += "#NUM!";
    return;
  }
  DecimalDigits digits = DecimalDigits::of(value);
  if (digits.isZero()) {
    out += '0';
    return;
  }
  if (value < 0) out += '-';
  if (digits.exponent < kSmallestPlainExponent || digits.exponent > kLargestPlainExponent) {
    appendScientificGeneral(digits, out);
    return;
  }
  // "0." takes two of the 11 characters below 1; above, the integer digits and
  // the point take theirs.
  int decimals = digits.exponent < 0 ? kGeneralWidth - 2 : kGeneralWidth - 2 - digits.exponent;
  digits.roundToDecimals(decimals < 0 ? 0 : decimals);
  if (digits.exponent > kLargestPlainExponent) {
    appendScientificGeneral(digits, out);
    return;
  }
  appendPlainDecimal(digits, out);
}

}  // namespace gt::sheet
