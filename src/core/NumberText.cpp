#include "core/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/ErrorNumbers.h"

namespace gt {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int digitValue(char c, int radix) {
  int value = 99;
  if (isDigit(c)) {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value < radix ? value : -1;
}

// A number found at the start of a text, and how many characters it took.
struct ScannedNumber {
  double value;
  std::size_t length;
};

// "&H1F" or "&O17": the digits are taken as a signed 16-bit number when they
// fit in 16 bits and as a signed 32-bit number when they fit in 32, as such
// literals are ("&HFFFF" is -1).
std::optional<ScannedNumber> scanRadixNumber(std::string_view text) {
  if (text.size() < 2 || text[0] != '&') return std::nullopt;
  const char prefix = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
  const int radix = prefix == 'H' ? 16 : prefix == 'O' ? 8 : 0;
  if (radix == 0) return std::nullopt;
  std::uint64_t digits = 0;
  std::size_t position = 2;
  for (; position < text.size() && digits <= 0xFFFFFFFFULL; ++position) {
    const int digit = digitValue(text[position], radix);
    if (digit < 0) break;
    digits = digits * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
  }
  if (position == 2) return std::nullopt;
  double value = static_cast<double>(digits);
  if (digits <= 0xFFFF) {
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(digits));
  } else if (digits <= 0xFFFFFFFFULL) {
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(digits));
  }
  return ScannedNumber{value, position};
}

// Sign, digits with at most one ".", and an exponent ("E" or "D", optional
// sign, digits) when digits follow it. Read without regard to the locale.
std::optional<ScannedNumber> scanDecimalNumber(std::string_view text) {
  std::string number;
  std::size_t position = 0;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    if (text[position] == '-') number.push_back('-');
    ++position;
  }
  bool anyDigit = false;
  bool pointSeen = false;
  for (; position < text.size(); ++position) {
    const char c = text[position];
    if (isDigit(c)) {
      anyDigit = true;
    } else if (c == '.' && !pointSeen) {
      pointSeen = true;
    } else {
      break;
    }
    number.push_back(c);
  }
  if (!anyDigit) return std::nullopt;
  if (position < text.size() &&
      std::string_view("eEdD").find(text[position]) != std::string_view::npos) {
    std::size_t end = position + 1;
    std::string exponent = "e";
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
      exponent.push_back(text[end++]);
    const std::size_t firstDigit = end;
    while (end < text.size() && isDigit(text[end])) exponent.push_back(text[end++]);
    if (end > firstDigit) {
      number += exponent;
      position = end;
    }
  }
  double value = 0;
  const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
  if (parsed.ec == std::errc::result_out_of_range) {
    value = number.find("e-") != std::string::npos ? 0.0 : HUGE_VAL;
    if (number[0] == '-') value = -value;
  }
  return ScannedNumber{value, position};
}

std::optional<ScannedNumber> scanNumber(std::string_view text) {
  if (auto radixNumber = scanRadixNumber(text)) return radixNumber;
  return scanDecimalNumber(text);
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

}  // namespace

double numberFromText(std::string_view text) {
  const std::string_view trimmed = trimBlanks(text);
  const auto number = scanNumber(trimmed);
  if (!number || number->length != trimmed.size()) raise(errors::kTypeMismatch);
  if (std::isinf(number->value)) raise(errors::kOverflow);
  return number->value;
}

std::int16_t integer16FromText(std::string_view text) {
  // The default rounding mode of the floating-point unit sends halves to the
  // even neighbour.
  const double rounded = std::nearbyint(numberFromText(text));
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) raise(errors::kOverflow);
  return static_cast<std::int16_t>(rounded);
}

bool truthFromText(std::string_view text) {
  const std::string_view word = trimBlanks(text);
  if (equalsIgnoringCase(word, "true")) return true;
  if (equalsIgnoringCase(word, "false")) return false;
  return numberFromText(word) != 0.0;
}

}  // namespace gt
