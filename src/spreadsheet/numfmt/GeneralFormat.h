#pragma once

// Excel's "General" display of a number in a column wide enough for it: at
// most 11 characters (the minus sign not counted), rounding decimals to fit and
// switching to scientific notation for numbers of 1E+11 and above and below
// 1E-04.

#include <string>

#include "spreadsheet/numfmt/DecimalDigits.h"

namespace gt::sheet {

void appendGeneral(double value, std::string& out);

// Writes digits as a plain decimal ("123.45", "0.001"), no sign.
void appendPlainDecimal(const DecimalDigits& digits, std::string& out);

// Appends an exponent as "E+05" / "E-123": sign always, at least minDigits.
void appendExponent(int exponent, bool plusSign, int minDigits, std::string& out);

}  // namespace gt::sheet
