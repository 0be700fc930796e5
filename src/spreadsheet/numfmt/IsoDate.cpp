#include "spreadsheet/numfmt/IsoDate.h"

#include <charconv>
#include <cstdint>

#include "spreadsheet/numfmt/DateSerial.h"

namespace gt::sheet {
namespace {

bool readNumber(std::string_view& text, std::size_t digits, int& value) {
  if (text.size() < digits) return false;
  auto [stop, error] = std::from_chars(text.data(), text.data() + digits, value);
  if (error != std::errc() || stop != text.data() + digits) return false;
  text.remove_prefix(digits);
  return true;
}

bool expect(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

bool readTime(std::string_view& text, double& fraction) {
  int hour = 0, minute = 0, second = 0;
  if (!readNumber(text, 2, hour) || !expect(text, ':') || !readNumber(text, 2, minute))
    return false;
  double seconds = 0;
  if (expect(text, ':')) {
    if (!readNumber(text, 2, second)) return false;
    seconds = second;
    if (expect(text, '.')) {
      std::size_t digits = 0;
      double scale = 0.1;
      while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        seconds += (text[digits] - '0') * scale;
        scale /= 10;
        ++digits;
      }
      text.remove_prefix(digits);
    }
  }
  if (hour > 24 || minute > 59 || second > 60) return false;
  fraction = (hour * 3600.0 + minute * 60.0 + seconds) / 86400.0;
  return true;
}

}  // namespace

bool isoDateToSerial(std::string_view text, bool date1904, double& serial) {
  double fraction = 0;
  if (text.size() >= 3 && text[2] == ':') {
    if (!readTime(text, fraction) || !text.empty()) return false;
    serial = fraction;
    return true;
  }
  int year = 0, month = 0, day = 0;
  if (!readNumber(text, 4, year) || !expect(text, '-') || !readNumber(text, 2, month) ||
      !expect(text, '-') || !readNumber(text, 2, day))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  if (expect(text, 'T') && !readTime(text, fraction)) return false;
  // A zone suffix names the same wall-clock time, as the application shows it.
  if (!text.empty() && text != "Z" && text.front() != '+' && text.front() != '-') return false;
  const int64_t days = daysFromCivil(year, month, day);
  if (date1904) {
    serial = static_cast<double>(days - daysFromCivil(1904, 1, 1)) + fraction;
    return true;
  }
  // The 1900 system counts the nonexistent 29 February 1900, so dates from
  // March 1900 on are one day further than a plain count from 31 Dec 1899.
  int64_t count = days - daysFromCivil(1899, 12, 31);
  if (days >= daysFromCivil(1900, 3, 1)) ++count;
  serial = static_cast<double>(count) + fraction;
  return true;
}

}  // namespace gt::sheet
