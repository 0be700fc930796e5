#include "spreadsheet/formats/ods/OdsValues.h"

#include <charconv>
#include <cmath>

#include "spreadsheet/numfmt/DateSerial.h"

namespace gt::sheet {
namespace {

// Far above any sheet limit, far below overflow when counts are added.
constexpr int64_t kRepeatCeiling = int64_t{1} << 40;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads exactly `width` digits (or at least one when width is 0) from the
// front of text and removes them.
std::optional<int64_t> takeDigits(std::string_view& text, size_t width = 0) {
  size_t count = 0;
  while (count < text.size() && isDigit(text[count]) && (width == 0 || count < width)) ++count;
  if (count == 0 || (width != 0 && count != width) || count > 12) return std::nullopt;
  int64_t value = 0;
  for (size_t i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
  text.remove_prefix(count);
  return value;
}

// Digits with an optional fraction ("30", "15.25"); removes them from text.
std::optional<double> takeDecimal(std::string_view& text) {
  size_t count = 0;
  while (count < text.size() && (isDigit(text[count]) || text[count] == '.')) ++count;
  if (count == 0) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + count, value);
  if (error != std::errc() || end != text.data() + count) return std::nullopt;
  text.remove_prefix(count);
  return value;
}

bool takeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

bool isTimeZone(std::string_view text) {
  if (text == "Z") return true;
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return false;
  return isDigit(text[1]) && isDigit(text[2]) && isDigit(text[4]) && isDigit(text[5]);
}

std::optional<double> takeTimeOfDay(std::string_view& text) {
  auto hours = takeDigits(text, 2);
  if (!hours || !takeChar(text, ':')) return std::nullopt;
  auto minutes = takeDigits(text, 2);
  if (!minutes || !takeChar(text, ':')) return std::nullopt;
  auto seconds = takeDecimal(text);
  if (!seconds || *hours > 24 || *minutes > 59 || *seconds >= 61) return std::nullopt;
  return (static_cast<double>(*hours * 3600 + *minutes * 60) + *seconds) / 86400.0;
}

}  // namespace

std::optional<double> parseOdsDate(std::string_view text) {
  const bool negativeYear = takeChar(text, '-');
  auto year = takeDigits(text);
  if (!year || !takeChar(text, '-')) return std::nullopt;
  auto month = takeDigits(text, 2);
  if (!month || !takeChar(text, '-')) return std::nullopt;
  auto day = takeDigits(text, 2);
  if (!day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  double fraction = 0;
  if (takeChar(text, 'T')) {
    auto timeOfDay = takeTimeOfDay(text);
    if (!timeOfDay) return std::nullopt;
    fraction = *timeOfDay;
  }
  if (!text.empty() && !isTimeZone(text)) return std::nullopt;
  const int64_t signedYear = negativeYear ? -*year : *year;
  const int64_t days = daysFromCivil(signedYear, *month, *day) - daysFromCivil(1899, 12, 30);
  return static_cast<double>(days) + fraction;
}

std::optional<double> parseOdsDuration(std::string_view text) {
  const bool negative = takeChar(text, '-');
  if (!takeChar(text, 'P') || text.empty()) return std::nullopt;
  double seconds = 0;
  bool inTimePart = false;
  bool sawNumber = false;
  while (!text.empty()) {
    if (!inTimePart && takeChar(text, 'T')) {
      inTimePart = true;
      continue;
    }
    auto amount = takeDecimal(text);
    if (!amount || text.empty()) return std::nullopt;
    const char unit = text.front();
    text.remove_prefix(1);
    sawNumber = true;
    if (!inTimePart && unit == 'D') {
      seconds += *amount * 86400;
    } else if (inTimePart && unit == 'H') {
      seconds += *amount * 3600;
    } else if (inTimePart && unit == 'M') {
      seconds += *amount * 60;
    } else if (inTimePart && unit == 'S') {
      seconds += *amount;
    } else {
      return std::nullopt;
    }
  }
  if (!sawNumber) return std::nullopt;
  const double days = seconds / 86400.0;
  return negative ? -days : days;
}

std::optional<double> parseOdsNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int64_t> parseOdsRepeat(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > kRepeatCeiling) value = kRepeatCeiling;
  }
  if (value == 0) return std::nullopt;
  return value;
}

}  // namespace gt::sheet
