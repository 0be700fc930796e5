#pragma once

// One section of a parsed number format code (the codes are separated by
// ";": positive; negative; zero; text) in the form the renderers walk.

#include <cstdint>
#include <string>
#include <vector>

namespace gt::sheet {

struct NativeNumerals;

enum class FormatTokenKind : uint8_t {
  Literal,           // literals[offset, offset + length)
  Digit,             // placeholder '0', '#' or '?' of one number part
  DecimalPoint,      // '.' of the number
  ExponentMark,      // "E+" / "E-": writes E and the exponent's sign
  FractionBar,       // '/' between numerator and denominator
  FixedDenominator,  // the number after '/' in "# ?/8"; value in `width`
  TextValue,         // '@'
  GeneralValue,      // "General" inside a code
  Year2,
  Year4,
  Month,
  Month2,
  MonthAbbreviation,
  MonthName,
  MonthLetter,
  Day,
  Day2,
  DayAbbreviation,
  DayName,
  Hour,
  Hour2,
  Minute,
  Minute2,
  Second,
  Second2,
  SubSecond,       // ".0", ".00", ".000"; digit count in `width`
  AmPm,            // "AM/PM": AM or PM
  AP,              // "A/P": the letter as written, lower or upper case
  ElapsedHours,    // "[h]"; minimum digits in `width`
  ElapsedMinutes,  // "[mm]"
  ElapsedSeconds,  // "[ss]"
};

enum class NumberPart : uint8_t { Integer, Fraction, Exponent, Numerator, Denominator };

struct FormatToken {
  FormatTokenKind kind = FormatTokenKind::Literal;
  char placeholder = 0;  // '0', '#' or '?' for Digit; 'a'/'A' case for AP
  NumberPart part = NumberPart::Integer;
  // A fixed denominator may pass 65535 ("# ?/100000"), so no narrower type.
  uint32_t width = 0;
  uint32_t offset = 0;  // into FormatSection::literals
  uint32_t length = 0;
  // Digit of an integer-like part: its power of ten, 0 for the rightmost.
  // Digit of the decimals: 1 for the first after the point.
  int16_t position = 0;
};

enum class SectionType : uint8_t { Number, Fraction, Scientific, Date, Text, General };

enum class Comparison : uint8_t { None, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

struct FormatSection {
  SectionType type = SectionType::Number;
  std::vector<FormatToken> tokens;
  std::string literals;

  Comparison comparison = Comparison::None;
  double operand = 0;
  // Whether a negative value taking this section gets a leading '-'.
  bool minusForNegative = false;

  // Numbers.
  int integerDigits = 0;
  int fractionDigits = 0;
  int exponentDigits = 0;  // '0' placeholders of the exponent: its minimum width
  int numeratorDigits = 0;
  int denominatorDigits = 0;
  int fixedDenominator = 0;
  bool grouping = false;
  bool numeratorZeroPlaceholder = false;  // a '0' in a fraction's numerator
  bool exponentPlus = false;
  // Engineering notation ("##0.0E+0"): exponent a multiple of this.
  int exponentStep = 1;
  // Percent multiplies, trailing commas divide; neither scales scientific
  // notation, whose '%' is shown as written ("#%E-#" of 123456.789 is "1%E5").
  double scale = 1;

  // Dates and times.
  int subSecondDigits = 0;
  bool twelveHour = false;

  // "[DBNum1]".."[DBNum3]" with an East Asian locale: digits in its script.
  const NativeNumerals* numerals = nullptr;

  bool matches(double value) const;
  bool hasTextValue() const;
};

}  // namespace gt::sheet
