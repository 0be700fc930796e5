#include "spreadsheet/numfmt/DateSerial.h"

namespace gt::sheet {

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
CalendarDate civilFromDays(int64_t days) {
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

// 1899-12-30 and 1904-01-01 as days since 1970-01-01.
constexpr int64_t kEpoch1900 = -25569;
constexpr int64_t kEpoch1904 = -24107;
constexpr int64_t kFakeLeapDay = 60;

}  // namespace

// H. Hinnant's method, the inverse of civilFromDays.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

int64_t lastSerial(bool date1904) {
  return date1904 ? 2957003 : 2958465;
}

CalendarDate dateOfSerial(int64_t serial, bool date1904) {
  CalendarDate date;
  if (date1904) {
    date = civilFromDays(kEpoch1904 + serial);
    date.weekday = static_cast<int>((serial + 5) % 7);
    return date;
  }
  // Weekdays count from serial 1 as a Sunday, as the 1900 system always has.
  int weekday = static_cast<int>((serial + 6) % 7);
  if (serial == 0) {
    date = CalendarDate{1900, 1, 0, 0};
  } else if (serial == kFakeLeapDay) {
    date = CalendarDate{1900, 2, 29, 0};
  } else {
    date = civilFromDays(kEpoch1900 + serial + (serial < kFakeLeapDay ? 1 : 0));
  }
  date.weekday = weekday;
  return date;
}

}  // namespace gt::sheet
