#include "spreadsheet/numfmt/FormatCodeParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "core/text/Utf8.h"

namespace gt::sheet {

namespace {

constexpr int kMaxSections = 4;

// Marks a ',' until the section's layout says whether it groups, scales or is
// shown as it is.
constexpr char kCommaMark = ',';

char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool startsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (lower(text[at + i]) != lower(word[i])) return false;
  }
  return true;
}

bool isDateKind(FormatTokenKind kind) {
  return kind >= FormatTokenKind::Year2 && kind <= FormatTokenKind::ElapsedSeconds;
}

bool isTimeKind(FormatTokenKind kind) {
  return kind >= FormatTokenKind::Hour && kind <= FormatTokenKind::ElapsedSeconds;
}

class SectionTokenizer {
 public:
  SectionTokenizer(std::string_view text, FormatSection& section) : text_(text), s_(section) {}

  bool run() {
    while (at_ < text_.size()) {
      if (!next()) return false;
    }
    return true;
  }

 private:
  bool next() {
    char c = text_[at_];
    switch (c) {
      case '"':
        return quoted();
      case '\\':
        ++at_;
        if (at_ < text_.size()) literal(takeCharacter());
        return true;
      case '_':
        ++at_;
        if (at_ < text_.size()) takeCharacter();
        literal(" ");
        return true;
      case '*':
        // Fill: repeats to the column's width, nothing in a fitted column.
        ++at_;
        if (at_ < text_.size()) takeCharacter();
        return true;
      case '[':
        return bracket();
      case '@':
        ++at_;
        add(FormatTokenKind::TextValue);
        return true;
      case '0':
      case '#':
      case '?':
        ++at_;
        digit(c);
        return true;
      case '.':
        point();
        return true;
      case ',':
        ++at_;
        literal(",", kCommaMark);
        return true;
      case '%':
        ++at_;
        // Only the first percent sign scales.
        if (!sawPercent_) s_.scale *= 100;
        sawPercent_ = true;
        literal("%");
        return true;
      case '/':
        slash();
        return true;
      default:
        return word();
    }
  }

  bool word() {
    char c = lower(text_[at_]);
    if ((c == 'e') && at_ + 1 < text_.size() && (text_[at_ + 1] == '+' || text_[at_ + 1] == '-')) {
      s_.exponentPlus = text_[at_ + 1] == '+';
      add(FormatTokenKind::ExponentMark).placeholder = text_[at_];
      at_ += 2;
      return true;
    }
    if (startsWithNoCase(text_, at_, "general")) {
      at_ += 7;
      add(FormatTokenKind::GeneralValue);
      return true;
    }
    if (startsWithNoCase(text_, at_, "am/pm")) {
      at_ += 5;
      add(FormatTokenKind::AmPm);
      return true;
    }
    if (startsWithNoCase(text_, at_, "a/p")) {
      FormatToken& token = add(FormatTokenKind::AP);
      token.placeholder = text_[at_];
      token.width = static_cast<uint16_t>(text_[at_ + 2]);
      at_ += 3;
      return true;
    }
    if (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's' || c == 'e') {
      dateLetters(c);
      return true;
    }
    if (c == 'g' || c == 'b') {
      // Era and Buddhist-year letters of other calendars: not shown in en-US.
      ++at_;
      return true;
    }
    literal(takeCharacter());
    return true;
  }

  void dateLetters(char letter) {
    size_t count = 0;
    while (at_ < text_.size() && lower(text_[at_]) == letter) {
      ++at_;
      ++count;
    }
    using K = FormatTokenKind;
    switch (letter) {
      case 'y':
        add(count <= 2 ? K::Year2 : K::Year4);
        break;
      case 'e':
        add(K::Year4);
        break;
      case 'm':
        add(count == 1   ? K::Month
            : count == 2 ? K::Month2
            : count == 3 ? K::MonthAbbreviation
            : count == 5 ? K::MonthLetter
                         : K::MonthName);
        break;
      case 'd':
        add(count == 1   ? K::Day
            : count == 2 ? K::Day2
            : count == 3 ? K::DayAbbreviation
                         : K::DayName);
        break;
      case 'h':
        add(count == 1 ? K::Hour : K::Hour2);
        break;
      default:
        add(count == 1 ? K::Second : K::Second2);
        break;
    }
  }

  bool quoted() {
    size_t close = text_.find('"', at_ + 1);
    if (close == std::string_view::npos) return false;
    literal(text_.substr(at_ + 1, close - at_ - 1));
    at_ = close + 1;
    return true;
  }

  bool bracket() {
    size_t close = text_.find(']', at_ + 1);
    if (close == std::string_view::npos) return false;
    std::string_view inside = text_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    if (inside.empty()) return true;
    char first = inside.front();
    if (first == '<' || first == '>' || first == '=') return condition(inside);
    if (first == '$') {
      // "[$€-407]": the currency symbol, then the locale after '-'.
      size_t dash = inside.find('-', 1);
      literal(inside.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1));
      return true;
    }
    char letter = lower(first);
    bool elapsed =
        (letter == 'h' || letter == 'm' || letter == 's') &&
        std::all_of(inside.begin(), inside.end(), [&](char c) { return lower(c) == letter; });
    if (elapsed) {
      FormatToken& token = add(letter == 'h'   ? FormatTokenKind::ElapsedHours
                               : letter == 'm' ? FormatTokenKind::ElapsedMinutes
                                               : FormatTokenKind::ElapsedSeconds);
      token.width = static_cast<uint16_t>(inside.size());
    }
    // Colours ("[Red]", "[Color10]") and tags such as "[DBNum1]" change nothing
    // in the text.
    return true;
  }

  bool condition(std::string_view inside) {
    size_t opLength = 1;
    if (inside.size() > 1 && (inside[1] == '=' || inside[1] == '>')) opLength = 2;
    std::string_view op = inside.substr(0, opLength);
    if (op == "<")
      s_.comparison = Comparison::Less;
    else if (op == "<=")
      s_.comparison = Comparison::LessEqual;
    else if (op == ">")
      s_.comparison = Comparison::Greater;
    else if (op == ">=")
      s_.comparison = Comparison::GreaterEqual;
    else if (op == "=")
      s_.comparison = Comparison::Equal;
    else if (op == "<>")
      s_.comparison = Comparison::NotEqual;
    else
      return false;
    std::string_view number = inside.substr(opLength);
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    auto result = std::from_chars(number.data(), number.data() + number.size(), s_.operand);
    return result.ec == std::errc() && result.ptr == number.data() + number.size();
  }

  void digit(char placeholder) {
    FormatToken& token = add(FormatTokenKind::Digit);
    token.placeholder = placeholder;
  }

  void point() {
    ++at_;
    if (sawTime_ && at_ < text_.size() && text_[at_] == '0') {
      uint16_t zeros = 0;
      while (at_ < text_.size() && text_[at_] == '0') {
        ++at_;
        ++zeros;
      }
      add(FormatTokenKind::SubSecond).width = std::min<uint16_t>(zeros, 3);
      return;
    }
    add(FormatTokenKind::DecimalPoint);
  }

  void slash() {
    ++at_;
    bool afterDigit = !s_.tokens.empty() && s_.tokens.back().kind == FormatTokenKind::Digit;
    if (afterDigit && at_ < text_.size()) {
      char c = text_[at_];
      if (c >= '1' && c <= '9') {
        int denominator = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) &&
               denominator < 100000) {
          denominator = denominator * 10 + (text_[at_++] - '0');
        }
        add(FormatTokenKind::FractionBar);
        add(FormatTokenKind::FixedDenominator).width = static_cast<uint32_t>(denominator);
        return;
      }
      if (c == '0' || c == '#' || c == '?') {
        add(FormatTokenKind::FractionBar);
        return;
      }
    }
    literal("/");
  }

  std::string_view takeCharacter() {
    const size_t length = text::decodeAt(text_, at_).length;
    std::string_view character = text_.substr(at_, length);
    at_ += length;
    return character;
  }

  void literal(std::string_view text, char mark = 0) {
    if (text.empty()) return;
    FormatToken& token = add(FormatTokenKind::Literal);
    token.placeholder = mark;
    token.offset = static_cast<uint32_t>(s_.literals.size());
    token.length = static_cast<uint32_t>(text.size());
    s_.literals.append(text);
  }

  FormatToken& add(FormatTokenKind kind) {
    if (isTimeKind(kind)) sawTime_ = true;
    FormatToken token;
    token.kind = kind;
    s_.tokens.push_back(token);
    return s_.tokens.back();
  }

  std::string_view text_;
  FormatSection& s_;
  size_t at_ = 0;
  bool sawTime_ = false;
  bool sawPercent_ = false;
};

bool isDigitToken(const FormatToken& token) {
  return token.kind == FormatTokenKind::Digit;
}

bool isComma(const FormatToken& token) {
  return token.kind == FormatTokenKind::Literal && token.placeholder == kCommaMark;
}

// 'm' and 'mm' are minutes right after hours or right before seconds.
void resolveMinutes(FormatSection& s) {
  using K = FormatTokenKind;
  int previousTime = -1;  // index of the last date or time token
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    FormatToken& token = s.tokens[i];
    if (!isDateKind(token.kind)) continue;
    if (token.kind == K::Month || token.kind == K::Month2) {
      bool afterHours = previousTime >= 0 && (s.tokens[previousTime].kind == K::Hour ||
                                              s.tokens[previousTime].kind == K::Hour2 ||
                                              s.tokens[previousTime].kind == K::ElapsedHours);
      bool beforeSeconds = false;
      for (size_t j = i + 1; j < s.tokens.size(); ++j) {
        if (!isDateKind(s.tokens[j].kind)) continue;
        K kind = s.tokens[j].kind;
        beforeSeconds = kind == K::Second || kind == K::Second2 || kind == K::ElapsedSeconds;
        break;
      }
      if (afterHours || beforeSeconds) token.kind = token.kind == K::Month ? K::Minute : K::Minute2;
    }
    previousTime = static_cast<int>(i);
  }
}

void toLiteral(FormatSection& s, FormatToken& token, std::string_view text) {
  token.kind = FormatTokenKind::Literal;
  token.placeholder = 0;
  token.offset = static_cast<uint32_t>(s.literals.size());
  token.length = static_cast<uint32_t>(text.size());
  s.literals.append(text);
}

void finishDateSection(FormatSection& s) {
  s.type = SectionType::Date;
  resolveMinutes(s);
  for (FormatToken& token : s.tokens) {
    switch (token.kind) {
      case FormatTokenKind::Digit:
        toLiteral(s, token, std::string(1, token.placeholder));
        break;
      case FormatTokenKind::DecimalPoint:
        toLiteral(s, token, ".");
        break;
      case FormatTokenKind::SubSecond:
        s.subSecondDigits = std::max<int>(s.subSecondDigits, token.width);
        break;
      case FormatTokenKind::AmPm:
      case FormatTokenKind::AP:
        s.twelveHour = true;
        break;
      default:
        if (isComma(token)) token.placeholder = 0;
        break;
    }
  }
}

// A ',' between integer placeholders groups thousands; after the last
// placeholder of the number it divides by a thousand; elsewhere it is shown.
void resolveCommas(FormatSection& s) {
  std::vector<FormatToken> kept;
  kept.reserve(s.tokens.size());
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    const FormatToken& token = s.tokens[i];
    if (!isComma(token)) {
      kept.push_back(token);
      continue;
    }
    size_t before = i;
    while (before > 0 && isComma(s.tokens[before - 1])) --before;
    bool afterDigit = before > 0 && isDigitToken(s.tokens[before - 1]);
    size_t after = i + 1;
    while (after < s.tokens.size() && isComma(s.tokens[after])) ++after;
    bool beforeDigit = after < s.tokens.size() && isDigitToken(s.tokens[after]);
    if (afterDigit && beforeDigit) {
      s.grouping = true;
    } else if (afterDigit) {
      s.scale /= 1000;
    } else {
      FormatToken shown = token;
      shown.placeholder = 0;
      kept.push_back(shown);
    }
  }
  s.tokens = std::move(kept);
}

void assignNumberParts(FormatSection& s) {
  using K = FormatTokenKind;
  NumberPart phase = NumberPart::Integer;
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    FormatToken& token = s.tokens[i];
    switch (token.kind) {
      case K::Digit:
        token.part = phase;
        break;
      case K::DecimalPoint:
        if (phase == NumberPart::Integer) {
          phase = NumberPart::Fraction;
        } else {
          toLiteral(s, token, ".");
        }
        break;
      case K::ExponentMark:
        if (s.type == SectionType::Number) {
          s.type = SectionType::Scientific;
          phase = NumberPart::Exponent;
        } else {
          toLiteral(s, token, s.exponentPlus ? "E+" : "E-");
        }
        break;
      case K::FractionBar:
        if (s.type == SectionType::Number && phase == NumberPart::Integer) {
          s.type = SectionType::Fraction;
          // The run of placeholders right before the bar is the numerator.
          for (size_t j = i; j > 0 && s.tokens[j - 1].kind == K::Digit; --j) {
            s.tokens[j - 1].part = NumberPart::Numerator;
          }
          phase = NumberPart::Denominator;
        } else {
          toLiteral(s, token, "/");
        }
        break;
      case K::FixedDenominator:
        s.fixedDenominator = token.width;
        break;
      default:
        break;
    }
  }
}

void countPlaceholders(FormatSection& s) {
  for (const FormatToken& token : s.tokens) {
    if (token.kind != FormatTokenKind::Digit) continue;
    switch (token.part) {
      case NumberPart::Integer:
        ++s.integerDigits;
        break;
      case NumberPart::Fraction:
        ++s.fractionDigits;
        break;
      case NumberPart::Exponent:
        ++s.exponentDigits;
        break;
      case NumberPart::Numerator:
        ++s.numeratorDigits;
        break;
      case NumberPart::Denominator:
        ++s.denominatorDigits;
        break;
    }
  }
  // The exponent is a multiple of the integer placeholders' count: "##0.0E+0"
  // is engineering notation, "00.00E+00" shows 0.5 as "50.00E-02".
  if (s.type == SectionType::Scientific && s.integerDigits > 1) s.exponentStep = s.integerDigits;
  // Positions: powers of ten counted from the right for integer-like parts,
  // from the point for decimals.
  int integerLeft = s.integerDigits, numeratorLeft = s.numeratorDigits,
      exponentLeft = s.exponentDigits, fractionSeen = 0, denominatorSeen = 0;
  for (FormatToken& token : s.tokens) {
    if (token.kind != FormatTokenKind::Digit) continue;
    switch (token.part) {
      case NumberPart::Integer:
        token.position = static_cast<int16_t>(--integerLeft);
        break;
      case NumberPart::Numerator:
        token.position = static_cast<int16_t>(--numeratorLeft);
        break;
      case NumberPart::Exponent:
        token.position = static_cast<int16_t>(--exponentLeft);
        break;
      case NumberPart::Fraction:
        token.position = static_cast<int16_t>(++fractionSeen);
        break;
      case NumberPart::Denominator:
        token.position = static_cast<int16_t>(denominatorSeen++);
        break;
    }
  }
}

void finishSection(FormatSection& s) {
  using K = FormatTokenKind;
  auto has = [&](auto predicate) {
    return std::any_of(s.tokens.begin(), s.tokens.end(), predicate);
  };
  if (has([](const FormatToken& t) { return isDateKind(t.kind); })) {
    finishDateSection(s);
    return;
  }
  if (has([](const FormatToken& t) { return t.kind == K::GeneralValue; })) {
    s.type = SectionType::General;
    return;
  }
  bool numeric = has([](const FormatToken& t) {
    return t.kind == K::Digit || t.kind == K::DecimalPoint || t.kind == K::ExponentMark ||
           t.kind == K::FractionBar;
  });
  if (!numeric && has([](const FormatToken& t) { return t.kind == K::TextValue; })) {
    s.type = SectionType::Text;
    for (FormatToken& token : s.tokens) {
      if (isComma(token)) token.placeholder = 0;
    }
    return;
  }
  s.type = SectionType::Number;
  resolveCommas(s);
  assignNumberParts(s);
  countPlaceholders(s);
}

// Splits at ';' outside quotes, brackets and escapes.
bool splitSections(std::string_view code, std::vector<std::string_view>& parts) {
  size_t start = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == '"') {
      size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '[') {
      size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == ';') {
      parts.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(code.substr(start));
  return parts.size() <= kMaxSections;
}

}  // namespace

bool FormatSection::matches(double value) const {
  switch (comparison) {
    case Comparison::None:
      return true;
    case Comparison::Less:
      return value < operand;
    case Comparison::LessEqual:
      return value <= operand;
    case Comparison::Greater:
      return value > operand;
    case Comparison::GreaterEqual:
      return value >= operand;
    case Comparison::Equal:
      return value == operand;
    case Comparison::NotEqual:
      return value != operand;
  }
  return true;
}

bool FormatSection::hasTextValue() const {
  return std::any_of(tokens.begin(), tokens.end(),
                     [](const FormatToken& t) { return t.kind == FormatTokenKind::TextValue; });
}

bool parseFormatSections(std::string_view code, std::vector<FormatSection>& sections) {
  std::vector<std::string_view> parts;
  if (!splitSections(code, parts)) return false;
  sections.resize(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!SectionTokenizer(parts[i], sections[i]).run()) return false;
    finishSection(sections[i]);
  }
  return true;
}

}  // namespace gt::sheet
