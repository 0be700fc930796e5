#include "spreadsheet/numfmt/NumberSectionRenderer.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "spreadsheet/numfmt/DecimalDigits.h"
#include "spreadsheet/numfmt/FractionApproximation.h"
#include "spreadsheet/numfmt/GeneralFormat.h"
#include "spreadsheet/numfmt/NativeNumerals.h"

namespace gt::sheet {

namespace {

using K = FormatTokenKind;

// Digits of a whole number, most significant first; empty for zero.
class WholeDigits {
 public:
  explicit WholeDigits(const DecimalDigits& d) {
    for (int p = d.integerDigitCount() - 1; p >= 0 && length_ < kCapacity; --p) {
      buffer_[length_++] = d.digitAt(p);
    }
  }
  explicit WholeDigits(uint64_t value) {
    char reversed[24];
    int n = 0;
    while (value != 0) {
      reversed[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    while (n > 0) buffer_[length_++] = reversed[--n];
  }
  int length() const { return length_; }
  char at(int power) const { return buffer_[length_ - 1 - power]; }
  char fromLeft(int index) const { return buffer_[index]; }

 private:
  static constexpr int kCapacity = 320;  // 1E+308 has 309 digits
  char buffer_[kCapacity];
  int length_ = 0;
};

char padding(char placeholder) {
  return placeholder == '0' ? '0' : placeholder == '?' ? ' ' : '\0';
}

// One placeholder of a right-aligned whole number. The leftmost one also
// takes the digits that have no placeholder of their own.
void writeWholePlaceholder(const FormatToken& token, bool leftmost, const WholeDigits& digits,
                           bool grouping, std::string& out) {
  int top = leftmost && digits.length() - 1 > token.position ? digits.length() - 1 : token.position;
  for (int power = top; power >= token.position; --power) {
    char c = power < digits.length() ? digits.at(power) : padding(token.placeholder);
    if (c == '\0') continue;
    out += c;
    if (grouping && power > 0 && power % 3 == 0) out += c == ' ' ? ' ' : ',';
  }
}

// One placeholder after the decimal point; '#' and '?' drop trailing zeros.
void writeDecimalPlaceholder(const FormatToken& token, const DecimalDigits& d, std::string& out) {
  int power = -token.position;
  int lowestDigit = d.isZero() ? 1 : d.exponent - d.count + 1;
  if (power >= lowestDigit) {
    out += d.digitAt(power);
  } else if (char pad = padding(token.placeholder)) {
    out += pad;
  }
}

void writeLiteral(const FormatSection& s, const FormatToken& token, std::string& out) {
  out.append(s.literals, token.offset, token.length);
}

// What a token other than a literal wrote from `start` on, in the section's
// native digits. A template flag keeps the check out of the common sections.
template <bool kNative>
void localise(const FormatSection& s, const FormatToken& token, std::string& out, size_t start) {
  if constexpr (kNative) {
    if (token.kind != K::Literal) localiseDigits(*s.numerals, out, start);
  }
}

template <bool kNative>
void renderPlain(const FormatSection& s, double magnitude, std::string& out) {
  DecimalDigits d = DecimalDigits::of(magnitude * s.scale);
  d.roundToDecimals(s.fractionDigits);
  WholeDigits whole(d);
  bool leftmost = true;
  for (const FormatToken& token : s.tokens) {
    [[maybe_unused]] size_t start = out.size();
    switch (token.kind) {
      case K::Literal:
        writeLiteral(s, token, out);
        break;
      case K::Digit:
        if (token.part == NumberPart::Integer) {
          writeWholePlaceholder(token, leftmost, whole, s.grouping, out);
          leftmost = false;
        } else {
          writeDecimalPlaceholder(token, d, out);
        }
        break;
      case K::DecimalPoint:
        out += '.';
        break;
      default:
        break;
    }
    localise<kNative>(s, token, out, start);
  }
}

int floorDivide(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

template <bool kNative>
void renderScientific(const FormatSection& s, double magnitude, std::string& out) {
  DecimalDigits d = DecimalDigits::of(magnitude * s.scale);
  int exponent = 0;
  if (!d.isZero()) {
    // One significant digit before the point, the other integer placeholders
    // padding; engineering notation keeps the exponent a multiple of its step.
    // Without an integer placeholder the mantissa stays below 1 (".0E+0" of
    // 1000 is ".1E+4").
    const bool noInteger = s.integerDigits == 0;
    exponent = noInteger            ? d.exponent + 1
               : s.exponentStep > 1 ? floorDivide(d.exponent, s.exponentStep) * s.exponentStep
                                    : d.exponent;
    d.exponent -= exponent;
    d.roundToDecimals(s.fractionDigits);
    // Rounding up can add a digit to the mantissa (9.99 -> 10.0).
    int limit = noInteger ? -1 : s.exponentStep > 1 ? s.exponentStep - 1 : 0;
    if (d.exponent > limit) {
      int shift = s.exponentStep > 1 ? s.exponentStep : 1;
      d.exponent -= shift;
      exponent += shift;
    }
  }
  WholeDigits mantissa(d);
  WholeDigits exponentDigits(static_cast<uint64_t>(std::abs(exponent)));
  const char* sign = exponent < 0 ? "-" : s.exponentPlus ? "+" : "";
  // Zero fills every integer placeholder with '0' ("####.####E-#" shows
  // "0000.E0", "?,??????E+?" shows "0,000,000E+0", "##0.0E+0" "000.0E+0").
  const bool zeroFills = d.isZero();
  bool leftmost = true;
  bool leftmostExponent = true;
  for (const FormatToken& token : s.tokens) {
    [[maybe_unused]] size_t start = out.size();
    switch (token.kind) {
      case K::Literal:
        writeLiteral(s, token, out);
        break;
      case K::Digit:
        if (token.part == NumberPart::Integer) {
          FormatToken shown = token;
          // A mantissa below 1 still shows its zero ("0.E+00").
          if (zeroFills || (mantissa.length() == 0 && token.position == 0)) {
            shown.placeholder = '0';
          }
          writeWholePlaceholder(shown, leftmost, mantissa, s.grouping, out);
          leftmost = false;
        } else if (token.part == NumberPart::Fraction) {
          writeDecimalPlaceholder(token, d, out);
        } else {
          FormatToken shown = token;
          if (exponent == 0 && token.position == 0) shown.placeholder = '0';
          // The sign stands right before the exponent's digits, after any
          // literal that follows the E ("0 E+ 0" shows "1 E +4").
          if (leftmostExponent) out += sign;
          writeWholePlaceholder(shown, leftmostExponent, exponentDigits, false, out);
          leftmostExponent = false;
        }
        break;
      case K::DecimalPoint:
        out += '.';
        break;
      case K::ExponentMark:
        out += token.placeholder;
        if (s.exponentDigits == 0) out += sign;
        break;
      default:
        break;
    }
    localise<kNative>(s, token, out, start);
  }
}

struct FractionParts {
  uint64_t whole = 0;
  uint64_t numerator = 0;
  uint64_t denominator = 1;
  bool blank = false;  // no fraction to show: "1" and spaces where it would be
  // A zero fraction shown beside the whole part ("0 0/0" of 1 is "1 0/1").
  bool zeroBesideWhole = false;
};

FractionParts splitFraction(const FormatSection& s, double value) {
  FractionParts parts;
  bool hasWhole = s.integerDigits > 0;
  double rest = value;
  if (hasWhole) {
    double whole = std::floor(value);
    parts.whole = static_cast<uint64_t>(whole);
    rest = value - whole;
  }
  if (s.fixedDenominator > 0) {
    parts.denominator = static_cast<uint64_t>(s.fixedDenominator);
    parts.numerator = static_cast<uint64_t>(std::llround(rest * s.fixedDenominator));
  } else {
    uint64_t largest = 1;
    for (int i = 0; i < s.denominatorDigits && largest < 100000000; ++i) largest *= 10;
    Fraction f = closestFraction(rest, largest - 1);
    parts.numerator = f.numerator;
    parts.denominator = f.denominator;
  }
  if (hasWhole && parts.numerator == parts.denominator) {
    ++parts.whole;
    parts.numerator = 0;
  }
  // A '0' in the numerator shows a zero fraction ("0 0/0" of 1 is "1 0/1").
  if (hasWhole && parts.numerator == 0) {
    parts.blank = !s.numeratorZeroPlaceholder;
    parts.zeroBesideWhole = s.numeratorZeroPlaceholder;
  }
  return parts;
}

// The denominator of a zero fraction: a 1 in its rightmost placeholder if that
// is a '0' ("0/01", "0/ "), the others padding.
void writeZeroFractionDenominator(const FormatToken& token, int count, std::string& out) {
  const bool rightmost = token.position == count - 1;
  if (rightmost && token.placeholder == '0') {
    out += '1';
  } else if (char pad = padding(token.placeholder)) {
    out += pad;
  }
}

void writeDenominatorPlaceholder(const FormatToken& token, int count, const WholeDigits& digits,
                                 std::string& out) {
  int index = token.position;
  if (index < digits.length()) {
    int last = index == count - 1 ? digits.length() - 1 : index;
    for (int i = index; i <= last; ++i) out += digits.fromLeft(i);
  } else if (char pad = padding(token.placeholder)) {
    out += pad;
  }
}

// Where the tokens of a fraction section sit, to know which literals belong
// to the fraction and vanish with it.
struct FractionLayout {
  int lastWhole = -1;
  int firstNumerator = -1;
  int lastOfFraction = -1;
  bool paddedPlaceholders = false;  // a '?' or '0' in numerator or denominator
};

FractionLayout layoutOf(const FormatSection& s) {
  FractionLayout layout;
  for (int i = 0; i < static_cast<int>(s.tokens.size()); ++i) {
    const FormatToken& token = s.tokens[static_cast<size_t>(i)];
    if (token.kind == K::FixedDenominator) {
      layout.lastOfFraction = i;
      layout.paddedPlaceholders = true;
    }
    if (token.kind != K::Digit) continue;
    if (token.part == NumberPart::Integer) {
      layout.lastWhole = i;
      continue;
    }
    if (layout.firstNumerator < 0) layout.firstNumerator = i;
    layout.lastOfFraction = i;
    // A '?', or a '0' of the denominator, keeps the fraction's width.
    layout.paddedPlaceholders = layout.paddedPlaceholders || token.placeholder == '?' ||
                                (token.placeholder == '0' && token.part == NumberPart::Denominator);
  }
  return layout;
}

size_t codePoints(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// Literals keep their place. Those between the integer part and the
// numerator show as written after a shown integer part; those and the ones
// inside a fraction that is not shown become spaces when padded placeholders
// keep the fraction's width, and vanish otherwise.
void writeFractionLiteral(const FormatSection& s, const FormatToken& token, int index,
                          const FractionLayout& layout, const FractionParts& parts, bool wholeShown,
                          std::string& out) {
  std::string_view text(s.literals.data() + token.offset, token.length);
  bool beforeNumerator = index > layout.lastWhole && index < layout.firstNumerator;
  bool insideFraction = index > layout.firstNumerator && index < layout.lastOfFraction;
  bool hidden = (beforeNumerator && layout.lastWhole >= 0 && (parts.blank || !wholeShown)) ||
                (insideFraction && parts.blank);
  if (!hidden) {
    out += text;
  } else if (layout.paddedPlaceholders) {
    out.append(codePoints(text), ' ');
  }
}

template <bool kNative>
void renderFraction(const FormatSection& s, double magnitude, std::string& out) {
  FractionParts parts = splitFraction(s, magnitude * s.scale);
  FractionLayout layout = layoutOf(s);
  WholeDigits whole(parts.whole);
  WholeDigits numerator(parts.numerator);
  WholeDigits denominator(parts.denominator);
  bool leftmostWhole = true;
  bool leftmostNumerator = true;
  bool wholeShown = false;
  for (int i = 0; i < static_cast<int>(s.tokens.size()); ++i) {
    const FormatToken& token = s.tokens[static_cast<size_t>(i)];
    [[maybe_unused]] size_t start = out.size();
    switch (token.kind) {
      case K::Literal:
        writeFractionLiteral(s, token, i, layout, parts, wholeShown, out);
        break;
      case K::Digit:
        if (token.part == NumberPart::Integer) {
          FormatToken shown = token;
          // With no fraction to show, a zero whole part still shows "0".
          if (parts.blank && parts.whole == 0 && token.position == 0) shown.placeholder = '0';
          writeWholePlaceholder(shown, leftmostWhole, whole, s.grouping, out);
          // A whole number above zero: a zero integer part, even shown as "0",
          // hides the literals before the numerator.
          wholeShown = wholeShown || whole.length() > token.position;
          leftmostWhole = false;
        } else if (parts.blank) {
          if (token.placeholder != '#') out += ' ';
        } else if (token.part == NumberPart::Numerator) {
          FormatToken shown = token;
          if (parts.numerator == 0 && token.position == 0) shown.placeholder = '0';
          writeWholePlaceholder(shown, leftmostNumerator, numerator, false, out);
          leftmostNumerator = false;
        } else if (parts.zeroBesideWhole) {
          writeZeroFractionDenominator(token, s.denominatorDigits, out);
        } else {
          writeDenominatorPlaceholder(token, s.denominatorDigits, denominator, out);
        }
        break;
      case K::FractionBar:
        if (!parts.blank) {
          out += '/';
        } else if (layout.paddedPlaceholders) {
          out += ' ';
        }
        break;
      case K::FixedDenominator:
        if (parts.blank || parts.zeroBesideWhole) {
          out.append(static_cast<size_t>(denominator.length()), ' ');
        } else {
          for (int d = 0; d < denominator.length(); ++d) out += denominator.fromLeft(d);
        }
        break;
      case K::DecimalPoint:
        out += '.';
        break;
      default:
        break;
    }
    localise<kNative>(s, token, out, start);
  }
}

// Past 15 digits a number has no fraction left to show, and its whole part
// would not fit the integer arithmetic of fractions: it shows as General.
bool fitsFraction(const FormatSection& s, double magnitude) {
  constexpr double kLargestFractionValue = 1e15;
  return magnitude * s.scale < kLargestFractionValue;
}

// A section in native numerals: its own path, so the common sections pay
// nothing for it.
[[gnu::noinline]] void renderNativeSection(const FormatSection& section, double magnitude,
                                           std::string& out) {
  switch (section.type) {
    case SectionType::Scientific:
      renderScientific<true>(section, magnitude, out);
      break;
    case SectionType::Fraction:
      if (fitsFraction(section, magnitude)) {
        renderFraction<true>(section, magnitude, out);
      } else {
        size_t start = out.size();
        appendGeneral(magnitude * section.scale, out);
        localiseDigits(*section.numerals, out, start);
      }
      break;
    default:
      renderPlain<true>(section, magnitude, out);
      break;
  }
}

}  // namespace

bool showsAsZero(const FormatSection& section, double magnitude) {
  switch (section.type) {
    // A fraction that rounds to zero keeps its minus ("# ?/?" of -0.01 is
    // "-0" and the fraction's spaces).
    case SectionType::Fraction:
    case SectionType::Scientific:
    case SectionType::General:
      return magnitude == 0;
    default: {
      DecimalDigits d = DecimalDigits::of(magnitude * section.scale);
      d.roundToDecimals(section.fractionDigits);
      return d.isZero();
    }
  }
}

void renderNumberSection(const FormatSection& section, double magnitude, std::string& out) {
  if (section.numerals != nullptr) {
    renderNativeSection(section, magnitude, out);
    return;
  }
  switch (section.type) {
    case SectionType::Scientific:
      renderScientific<false>(section, magnitude, out);
      break;
    case SectionType::Fraction:
      if (fitsFraction(section, magnitude)) {
        renderFraction<false>(section, magnitude, out);
      } else {
        appendGeneral(magnitude * section.scale, out);
      }
      break;
    default:
      renderPlain<false>(section, magnitude, out);
      break;
  }
}

}  // namespace gt::sheet
