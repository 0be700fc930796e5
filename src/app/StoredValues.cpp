#include "app/StoredValues.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "core/Failure.h"

namespace gt::app {

namespace {

constexpr long kTypeMismatch = 13;
constexpr long kOverflow = 6;

[[noreturn]] void throwTypeMismatch() {
  throw Failure("Type mismatch", kTypeMismatch);
}

std::string_view trimBlanks(std::string_view text) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(word[i]))) {
      return false;
    }
  }
  return true;
}

// "&H1F" and "&O17": whole digits of the given base, nothing else.
double radixNumber(std::string_view digits, int base) {
  long long value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    throwTypeMismatch();
  }
  return static_cast<double>(value);
}

double decimalNumber(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Only digits or a decimal point may start a number: no "inf" or "nan".
  if (digits.empty() ||
      !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
    throwTypeMismatch();
  }
  double value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) throw Failure("Overflow", kOverflow);
  if (error != std::errc() || end != digits.data() + digits.size()) throwTypeMismatch();
  return negative ? -value : value;
}

}  // namespace

double storedNumber(std::string_view text) {
  std::string_view number = trimBlanks(text);
  if (number.size() >= 2 && number[0] == '&') {
    const char radix = static_cast<char>(std::toupper(static_cast<unsigned char>(number[1])));
    if (radix == 'H') return radixNumber(number.substr(2), 16);
    if (radix == 'O') return radixNumber(number.substr(2), 8);
  }
  return decimalNumber(number);
}

std::int16_t storedInteger16(std::string_view text) {
  const double rounded = std::nearbyint(storedNumber(text));  // the default mode: half to even
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) throw Failure("Overflow", kOverflow);
  return static_cast<std::int16_t>(rounded);
}

bool storedTruth(std::string_view text) {
  const std::string_view word = trimBlanks(text);
  if (equalsIgnoringCase(word, "true")) return true;
  if (equalsIgnoringCase(word, "false")) return false;
  return storedNumber(word) != 0.0;
}

}  // namespace gt::app
