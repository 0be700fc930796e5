#include "spreadsheet/numfmt/DateSectionRenderer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "spreadsheet/numfmt/DateSerial.h"

namespace gt::sheet {

namespace {

using K = FormatTokenKind;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

constexpr int64_t kSecondsPerDay = 86400;

struct TimeParts {
  int64_t days = 0;
  int64_t secondOfDay = 0;
  int64_t subSecond = 0;   // in units of 10^-subSecondDigits seconds
  int64_t totalUnits = 0;  // the whole serial in those units
  int64_t unitsPerSecond = 1;
};

// Rounds to the shown precision of seconds before splitting, so 23:59:59.7
// shown without decimals becomes the next day's 0:00:00.
TimeParts splitSerial(double serial, int subSecondDigits) {
  TimeParts t;
  for (int i = 0; i < subSecondDigits; ++i) t.unitsPerSecond *= 10;
  t.totalUnits = std::llround(serial * static_cast<double>(kSecondsPerDay * t.unitsPerSecond));
  int64_t unitsPerDay = kSecondsPerDay * t.unitsPerSecond;
  t.days = t.totalUnits / unitsPerDay;
  int64_t rest = t.totalUnits % unitsPerDay;
  t.secondOfDay = rest / t.unitsPerSecond;
  t.subSecond = rest % t.unitsPerSecond;
  return t;
}

void appendNumber(int64_t value, int minWidth, std::string& out) {
  char reversed[24];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < minWidth; ++i) out += '0';
  while (n > 0) out += reversed[--n];
}

void appendSubSecond(const TimeParts& t, int sectionDigits, int shownDigits, std::string& out) {
  out += '.';
  // The serial was rounded to the section's finest sub-second; a coarser
  // token shows the leading digits of it.
  int64_t units = t.subSecond;
  for (int i = shownDigits; i < sectionDigits; ++i) units /= 10;
  appendNumber(units, shownDigits, out);
}

}  // namespace

bool renderDateSection(const FormatSection& s, double serial, bool date1904, std::string& out) {
  if (!(serial >= 0) || serial >= static_cast<double>(lastSerial(date1904) + 1)) return false;
  TimeParts t = splitSerial(serial, s.subSecondDigits);
  if (t.days > lastSerial(date1904)) return false;
  CalendarDate date = dateOfSerial(t.days, date1904);
  int64_t hour = t.secondOfDay / 3600;
  int64_t minute = t.secondOfDay / 60 % 60;
  int64_t second = t.secondOfDay % 60;
  int64_t hourShown = s.twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
  std::string_view monthName = kMonthNames[static_cast<size_t>(date.month - 1)];
  std::string_view dayName = kDayNames[static_cast<size_t>(date.weekday)];
  int64_t wholeSeconds = t.totalUnits / t.unitsPerSecond;
  for (const FormatToken& token : s.tokens) {
    switch (token.kind) {
      case K::Literal:
        out.append(s.literals, token.offset, token.length);
        break;
      case K::Year2:
        appendNumber(date.year % 100, 2, out);
        break;
      case K::Year4:
        appendNumber(date.year, 4, out);
        break;
      case K::Month:
      case K::Month2:
        appendNumber(date.month, token.kind == K::Month2 ? 2 : 1, out);
        break;
      case K::MonthAbbreviation:
        out.append(monthName.substr(0, 3));
        break;
      case K::MonthName:
        out.append(monthName);
        break;
      case K::MonthLetter:
        out += monthName.front();
        break;
      case K::Day:
      case K::Day2:
        appendNumber(date.day, token.kind == K::Day2 ? 2 : 1, out);
        break;
      case K::DayAbbreviation:
        out.append(dayName.substr(0, 3));
        break;
      case K::DayName:
        out.append(dayName);
        break;
      case K::Hour:
      case K::Hour2:
        appendNumber(hourShown, token.kind == K::Hour2 ? 2 : 1, out);
        break;
      case K::Minute:
      case K::Minute2:
        appendNumber(minute, token.kind == K::Minute2 ? 2 : 1, out);
        break;
      case K::Second:
      case K::Second2:
        appendNumber(second, token.kind == K::Second2 ? 2 : 1, out);
        break;
      case K::SubSecond:
        appendSubSecond(t, s.subSecondDigits, token.width, out);
        break;
      case K::AmPm:
        out.append(hour < 12 ? "AM" : "PM");
        break;
      case K::AP: {
        char letter = hour < 12 ? token.placeholder : static_cast<char>(token.width);
        out += letter;
        break;
      }
      case K::ElapsedHours:
        appendNumber(wholeSeconds / 3600, token.width, out);
        break;
      case K::ElapsedMinutes:
        appendNumber(wholeSeconds / 60, token.width, out);
        break;
      case K::ElapsedSeconds:
        appendNumber(wholeSeconds, token.width, out);
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace gt::sheet
