#include "spreadsheet/numfmt/FormatCode.h"

#include <algorithm>
#include <vector>

#include "spreadsheet/numfmt/DateSectionRenderer.h"
#include "spreadsheet/numfmt/FormatCodeParser.h"
#include "spreadsheet/numfmt/GeneralFormat.h"
#include "spreadsheet/numfmt/NativeNumerals.h"
#include "spreadsheet/numfmt/NumberSectionRenderer.h"

namespace gt::sheet {

namespace {

// What a date past the date system, or a value no section takes, shows: Excel
// fills the cell with '#', as many as the column is wide; with no text to
// size the column by, a fixed run stands for it.
constexpr std::string_view kNoDate = "########";

size_t codePoints(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// A negative date or time fills its cell with '#': the cell is as wide as the
// text its magnitude shows, so the run is that many characters long.
void appendNegativeDate(const FormatSection& section, double magnitude, bool date1904,
                        std::string& out) {
  std::string shown;
  if (!renderDateSection(section, magnitude, date1904, shown)) {
    out += kNoDate;
    return;
  }
  out.append(codePoints(shown), '#');
}

FormatSection generalSection() {
  FormatSection s;
  s.type = SectionType::General;
  FormatToken token;
  token.kind = FormatTokenKind::GeneralValue;
  s.tokens.push_back(token);
  return s;
}

// A conditional section shows a minus for negative values unless its
// condition only admits values below zero (then the minus is understood).
bool conditionImpliesSign(const FormatSection& s) {
  bool onlyNegatives =
      s.operand < 0 && (s.comparison == Comparison::Less || s.comparison == Comparison::LessEqual ||
                        s.comparison == Comparison::Equal);
  bool belowZero = s.operand == 0 && s.comparison == Comparison::Less;
  return onlyNegatives || belowZero;
}

// Literals and nothing else: no placeholder, no condition.
bool isLiteralOnly(const FormatSection& s) {
  return s.type == SectionType::Number && s.comparison == Comparison::None &&
         std::all_of(s.tokens.begin(), s.tokens.end(),
                     [](const FormatToken& t) { return t.kind == FormatTokenKind::Literal; });
}

class SectionedFormat final : public NumberFormat {
 public:
  explicit SectionedFormat(std::vector<FormatSection> sections) { arrange(std::move(sections)); }

  void formatNumber(double value, bool date1904, std::string& out) const override {
    const FormatSection* section = choose(value);
    if (section == nullptr) {
      out += kNoDate;
      return;
    }
    bool minus = value < 0 && section->minusForNegative;
    double magnitudeForSign = value < 0 ? -value : value;
    if (minus && section->type != SectionType::Date && showsAsZero(*section, magnitudeForSign)) {
      minus = false;
    }
    double magnitude = value < 0 ? -value : value;
    switch (section->type) {
      case SectionType::Date:
        if (minus) {
          appendNegativeDate(*section, magnitude, date1904, out);
        } else if (!renderDateSection(*section, magnitude, date1904, out)) {
          out += kNoDate;
        }
        return;
      case SectionType::General:
      case SectionType::Text:
        renderGeneralOrText(*section, minus, magnitude, out);
        return;
      default:
        if (minus) out += '-';
        renderNumberSection(*section, magnitude, out);
        return;
    }
  }

  void formatText(std::string_view text, std::string& out) const override {
    if (!hasTextSection_) {
      out += text;
      return;
    }
    for (const FormatToken& token : textSection_.tokens) {
      if (token.kind == FormatTokenKind::Literal) {
        out.append(textSection_.literals, token.offset, token.length);
      } else if (token.kind == FormatTokenKind::TextValue) {
        out += text;
      }
    }
  }

 private:
  void arrange(std::vector<FormatSection> sections) {
    // A code of one section of literals alone shows those literals for texts
    // too ("hi" shows hi for any cell).
    if (sections.size() == 1 && isLiteralOnly(sections[0])) {
      textSection_ = sections[0];
      hasTextSection_ = true;
    }
    // The fourth section, or a section that holds only text and '@', is for
    // texts; the others are for numbers.
    for (size_t i = 0; i < sections.size(); ++i) {
      bool textOnly = sections[i].type == SectionType::Text;
      if (i == 3 || (textOnly && !hasTextSection_)) {
        textSection_ = std::move(sections[i]);
        hasTextSection_ = true;
      } else {
        numbers_.push_back(std::move(sections[i]));
      }
    }
    bool conditional = false;
    for (const FormatSection& s : numbers_)
      conditional = conditional || s.comparison != Comparison::None;
    if (numbers_.empty()) numbers_.push_back(generalSection());
    if (conditional) {
      arrangeConditional();
    } else {
      arrangeBySign();
    }
  }

  // positive;negative;zero. One section takes all numbers and shows a minus;
  // the negative section shows only the minus it writes itself.
  void arrangeBySign() {
    numbers_.resize(std::min<size_t>(numbers_.size(), 3));
    FormatSection& first = numbers_[0];
    first.minusForNegative = numbers_.size() == 1;
    first.comparison = numbers_.size() == 1 ? Comparison::None : Comparison::Greater;
    if (numbers_.size() == 2) first.comparison = Comparison::GreaterEqual;
    if (numbers_.size() >= 2) numbers_[1].comparison = Comparison::Less;
    first.operand = 0;
    if (numbers_.size() >= 2) numbers_[1].operand = 0;
  }

  // Conditions pick the section; a first section without one takes values
  // above zero, a section without one after them takes the rest.
  void arrangeConditional() {
    if (numbers_[0].comparison == Comparison::None) {
      numbers_[0].comparison = Comparison::Greater;
      numbers_[0].operand = 0;
    }
    if (numbers_.size() == 1) numbers_.push_back(generalSection());
    numbers_.resize(std::min<size_t>(numbers_.size(), 3));
    FormatSection& first = numbers_[0];
    FormatSection& second = numbers_[1];
    if (numbers_.size() == 2) {
      first.minusForNegative = !conditionImpliesSign(first);
      if (second.comparison != Comparison::None) {
        second.minusForNegative = !conditionImpliesSign(second);
      } else {
        bool firstTakesNonNegatives =
            first.comparison == Comparison::Equal ||
            (first.operand >= 0 && (first.comparison == Comparison::Greater ||
                                    first.comparison == Comparison::GreaterEqual));
        second.minusForNegative = firstTakesNonNegatives;
      }
      return;
    }
    for (FormatSection& s : numbers_) s.minusForNegative = !conditionImpliesSign(s);
  }

  const FormatSection* choose(double value) const {
    for (const FormatSection& s : numbers_) {
      if (s.matches(value)) return &s;
    }
    return nullptr;
  }

  // "General" inside a code, or a number shown through a text section.
  static void renderGeneralOrText(const FormatSection& s, bool minus, double magnitude,
                                  std::string& out) {
    if (minus) out += '-';
    for (const FormatToken& token : s.tokens) {
      if (token.kind == FormatTokenKind::Literal) {
        out.append(s.literals, token.offset, token.length);
      } else if (token.kind == FormatTokenKind::GeneralValue && s.numerals != nullptr) {
        std::string general;
        appendGeneral(magnitude, general);
        appendNativeGeneral(*s.numerals, general, out);
      } else if (token.kind == FormatTokenKind::GeneralValue ||
                 token.kind == FormatTokenKind::TextValue) {
        appendGeneral(magnitude, out);
      }
    }
  }

  std::vector<FormatSection> numbers_;
  FormatSection textSection_;
  bool hasTextSection_ = false;
};

}  // namespace

std::unique_ptr<NumberFormat> parseFormatCode(std::string_view code) {
  std::vector<FormatSection> sections;
  if (code.empty() || !parseFormatSections(code, sections)) sections.assign(1, generalSection());
  return std::make_unique<SectionedFormat>(std::move(sections));
}

}  // namespace gt::sheet
