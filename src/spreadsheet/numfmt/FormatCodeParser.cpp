#include "spreadsheet/numfmt/FormatCodeParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "core/text/Utf8.h"
#include "spreadsheet/numfmt/NativeNumerals.h"

namespace gt::sheet {

namespace {

constexpr int kMaxSections = 4;

// Marks a ',' until the section's layout says whether it groups, scales or is
// shown as it is.
constexpr char kCommaMark = ',';
// Marks a '%' for the commas that scale past it.
constexpr char kPercentMark = '%';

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

// The locale id of "[$-804]" (hexadecimal); 0 when it is not a number.
uint32_t hexNumber(std::string_view text) {
  uint32_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() ? value : 0;
}

class SectionTokenizer {
 public:
  SectionTokenizer(std::string_view text, FormatSection& section) : text_(text), s_(section) {}

  bool run() {
    while (at_ < text_.size()) {
      if (!next()) return false;
    }
    s_.numerals = nativeNumerals(dbNum_, localeId_);
    return true;
  }

 private:
  bool next() {
    char c = text_[at_];
    if (denominatorPending_ && c >= '1' && c <= '9') {
      denominatorPending_ = false;
      fixedDenominator();
      return true;
    }
    if (c == '0' || c == '#' || c == '?') denominatorPending_ = false;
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
        // Every percent sign scales: "0%%" shows 1 as "10000%%".
        s_.scale *= 100;
        literal("%", kPercentMark);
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
      if (dash != std::string_view::npos) localeId_ = hexNumber(inside.substr(dash + 1));
      return true;
    }
    if (inside.size() == 6 && startsWithNoCase(inside, 0, "dbnum")) {
      dbNum_ = inside[5] - '0';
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

  // A '/' after a digit placeholder is a fraction bar when a placeholder or a
  // fixed denominator follows, past literals too ("# ?/8", "#\:?=/=?").
  void slash() {
    ++at_;
    bool afterDigit = std::any_of(s_.tokens.begin(), s_.tokens.end(), [](const FormatToken& t) {
      return t.kind == FormatTokenKind::Digit;
    });
    if (afterDigit && denominatorFollows(at_)) {
      add(FormatTokenKind::FractionBar);
      denominatorPending_ = true;
      return;
    }
    literal("/");
  }

  void fixedDenominator() {
    int denominator = 0;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) &&
           denominator < 100000) {
      denominator = denominator * 10 + (text_[at_++] - '0');
    }
    add(FormatTokenKind::FixedDenominator).width = static_cast<uint32_t>(denominator);
  }

  // Whether a digit placeholder or a number comes at `from`, past quoted
  // text, escaped characters, spaces and the characters shown as they are.
  bool denominatorFollows(size_t from) const {
    constexpr std::string_view kShownAsIs = " $-+()=:!^&'~{}<>|";
    size_t i = from;
    while (i < text_.size()) {
      char c = text_[i];
      if (c == '0' || c == '#' || c == '?' || (c >= '1' && c <= '9')) return true;
      if (c == '"') {
        size_t close = text_.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        i = close + 1;
      } else if (c == '\\' || c == '_') {
        i += 2;
      } else if (kShownAsIs.find(c) != std::string_view::npos) {
        ++i;
      } else {
        return false;
      }
    }
    return false;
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
  bool denominatorPending_ = false;  // after a fraction bar, before its denominator
  int dbNum_ = 0;
  uint32_t localeId_ = 0;
};

bool isDigitToken(const FormatToken& token) {
  return token.kind == FormatTokenKind::Digit;
}

bool isComma(const FormatToken& token) {
  return token.kind == FormatTokenKind::Literal && token.placeholder == kCommaMark;
}

using K = FormatTokenKind;

bool isHourKind(K kind) {
  return kind == K::Hour || kind == K::Hour2 || kind == K::ElapsedHours;
}

bool isSecondKind(K kind) {
  return kind == K::Second || kind == K::Second2 || kind == K::ElapsedSeconds;
}

bool isMinuteKind(K kind) {
  return kind == K::Minute || kind == K::Minute2 || kind == K::ElapsedMinutes;
}

// 'm' and 'mm' are minutes when the date or time token right before them
// (literals and sub-seconds between) is an hour or a second that no minute
// has claimed yet, or when the token right after them is a second. Each hour
// or second pairs with one minute, so the last 'm' of "h:mm:ss m" is a month.
void resolveMinutes(FormatSection& s) {
  int previous = -1;  // the last date or time token, sub-seconds skipped
  bool previousPaired = false;
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    FormatToken& token = s.tokens[i];
    if (!isDateKind(token.kind) || token.kind == K::SubSecond) continue;
    bool paired = false;
    if (token.kind == K::Month || token.kind == K::Month2) {
      K before = previous >= 0 ? s.tokens[static_cast<size_t>(previous)].kind : K::Literal;
      bool afterHourOrSecond = !previousPaired && (isHourKind(before) || isSecondKind(before));
      bool beforeSeconds = false;
      for (size_t j = i + 1; j < s.tokens.size(); ++j) {
        if (!isDateKind(s.tokens[j].kind)) continue;
        beforeSeconds = isSecondKind(s.tokens[j].kind);
        break;
      }
      if (afterHourOrSecond || beforeSeconds) {
        token.kind = token.kind == K::Month ? K::Minute : K::Minute2;
        paired = true;
      }
    } else if (isSecondKind(token.kind) && previous >= 0) {
      // A second right after a minute is that minute's pair.
      paired = isMinuteKind(s.tokens[static_cast<size_t>(previous)].kind);
    }
    previous = static_cast<int>(i);
    previousPaired = paired;
  }
}

int timeUnitRank(K kind) {
  if (isHourKind(kind)) return 3;
  if (isMinuteKind(kind)) return 2;
  if (isSecondKind(kind)) return 1;
  return 0;
}

K elapsedKindOf(int rank) {
  return rank == 3 ? K::ElapsedHours : rank == 2 ? K::ElapsedMinutes : K::ElapsedSeconds;
}

// Once "[h]", "[m]" or "[s]" has come, a later plain hour, minute or second
// counts elapsed time too ("[h] h" shows the total hours twice), unless a
// larger unit stands before it: then it shows what that unit leaves over, as
// the minutes of "[h]:mm" do.
void resolveElapsed(FormatSection& s) {
  bool sawElapsed = false;
  int largestSoFar = 0;
  for (FormatToken& token : s.tokens) {
    int rank = timeUnitRank(token.kind);
    if (rank == 0) continue;
    bool elapsed = token.kind == K::ElapsedHours || token.kind == K::ElapsedMinutes ||
                   token.kind == K::ElapsedSeconds;
    if (!elapsed && sawElapsed && rank >= largestSoFar) {
      bool twoDigits =
          token.kind == K::Hour2 || token.kind == K::Minute2 || token.kind == K::Second2;
      token.kind = elapsedKindOf(rank);
      token.width = twoDigits ? 2 : 1;
    }
    sawElapsed = sawElapsed || elapsed;
    largestSoFar = std::max(largestSoFar, rank);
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
  resolveElapsed(s);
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

bool isPercent(const FormatToken& token) {
  return token.kind == FormatTokenKind::Literal && token.placeholder == kPercentMark;
}

bool endsIntegerPart(FormatTokenKind kind) {
  return kind == K::DecimalPoint || kind == K::ExponentMark || kind == K::FractionBar;
}

// Whether a placeholder of the same part comes later in the section: of the
// integer part before its end, of the decimals anywhere.
bool placeholderFollows(const std::vector<FormatToken>& tokens, size_t from, bool inInteger) {
  for (size_t i = from; i < tokens.size(); ++i) {
    if (inInteger && endsIntegerPart(tokens[i].kind)) return false;
    if (tokens[i].kind == K::Digit) return true;
  }
  return false;
}

// A ',' right after an integer placeholder groups thousands when more integer
// placeholders follow, even past literals ("0,x0"); among decimals such a
// comma is dropped. With no placeholder following, it divides by a thousand,
// also with percent signs between ("0%," is a tenth of "0%"), except in
// scientific notation, whose mantissa it leaves alone ("#,E+#" of 123456 is
// "1E+5"). Elsewhere it is shown.
void resolveCommas(FormatSection& s) {
  bool scientific = std::any_of(s.tokens.begin(), s.tokens.end(),
                                [](const FormatToken& t) { return t.kind == K::ExponentMark; });
  std::vector<FormatToken> kept;
  kept.reserve(s.tokens.size());
  bool inInteger = true;
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    const FormatToken& token = s.tokens[i];
    if (!isComma(token)) {
      inInteger = inInteger && !endsIntegerPart(token.kind);
      kept.push_back(token);
      continue;
    }
    size_t before = i;
    while (before > 0 && isComma(s.tokens[before - 1])) --before;
    bool afterDigit = before > 0 && isDigitToken(s.tokens[before - 1]);
    while (before > 0 && (isComma(s.tokens[before - 1]) || isPercent(s.tokens[before - 1]))) {
      --before;
    }
    bool afterDigitAndPercent = before > 0 && isDigitToken(s.tokens[before - 1]);
    if (afterDigit && placeholderFollows(s.tokens, i + 1, inInteger)) {
      s.grouping = s.grouping || inInteger;
    } else if (afterDigitAndPercent) {
      if (!scientific) s.scale /= 1000;
    } else {
      FormatToken shown = token;
      shown.placeholder = 0;
      kept.push_back(shown);
    }
  }
  s.tokens = std::move(kept);
}

// Grouping needs the integer placeholders in one run: literals between them
// ("#,##0 0") turn it off.
void keepGroupingOnlyForOneRun(FormatSection& s) {
  if (!s.grouping) return;
  int first = -1, last = -1, count = 0;
  for (int i = 0; i < static_cast<int>(s.tokens.size()); ++i) {
    const FormatToken& token = s.tokens[static_cast<size_t>(i)];
    if (token.kind != K::Digit || token.part != NumberPart::Integer) continue;
    if (first < 0) first = i;
    last = i;
    ++count;
  }
  if (count > 0 && last - first + 1 != count) s.grouping = false;
}

// A plain number section with decimal placeholders and no integer one still
// shows its integer digits, right before the point (".00" of 12.5 is "12.50").
void addImplicitIntegerPlaceholder(FormatSection& s) {
  bool hasInteger = false, hasDecimals = false;
  for (const FormatToken& token : s.tokens) {
    if (token.kind != K::Digit) continue;
    hasInteger = hasInteger || token.part == NumberPart::Integer;
    hasDecimals = hasDecimals || token.part == NumberPart::Fraction;
  }
  if (s.type != SectionType::Number || hasInteger || !hasDecimals) return;
  auto point = std::find_if(s.tokens.begin(), s.tokens.end(),
                            [](const FormatToken& t) { return t.kind == K::DecimalPoint; });
  FormatToken implicit;
  implicit.kind = K::Digit;
  implicit.placeholder = '#';
  implicit.part = NumberPart::Integer;
  s.tokens.insert(point, implicit);
}

// The numerator is the run of placeholders nearest before the bar, literals
// allowed between it and the bar ("#_#/#" has no integer part).
void markNumerator(FormatSection& s, size_t bar) {
  size_t j = bar;
  while (j > 0 && s.tokens[j - 1].kind != K::Digit) --j;
  for (; j > 0 && s.tokens[j - 1].kind == K::Digit; --j) {
    s.tokens[j - 1].part = NumberPart::Numerator;
  }
}

void assignNumberParts(FormatSection& s) {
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
          markNumerator(s, i);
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
        s.numeratorZeroPlaceholder = s.numeratorZeroPlaceholder || token.placeholder == '0';
        break;
      case NumberPart::Denominator:
        ++s.denominatorDigits;
        break;
    }
  }
  // The exponent is a multiple of the integer placeholders' count: "##0.0E+0"
  // is engineering notation, "00.00E+00" shows 0.5 as "50.00E-02".
  if (s.type == SectionType::Scientific && s.integerDigits > 1) s.exponentStep = s.integerDigits;
  if (s.type == SectionType::Scientific) s.scale = 1;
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
  addImplicitIntegerPlaceholder(s);
  keepGroupingOnlyForOneRun(s);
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
