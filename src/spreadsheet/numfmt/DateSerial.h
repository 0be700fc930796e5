#pragma once

// Serial day numbers of the two spreadsheet date systems.
//
// 1900 system: serial 1 is 1 January 1900, serial 0 shows as 0 January 1900,
// and serial 60 is 29 February 1900, a day that never was, kept for
// compatibility with old spreadsheets; every later serial is one day past the
// real count. 1904 system: serial 0 is 1 January 1904.

#include <cstdint>

namespace gt::sheet {

struct CalendarDate {
  int year = 1900;
  int month = 1;    // 1..12
  int day = 0;      // 0 only for the 1900 system's serial 0
  int weekday = 0;  // 0 Sunday .. 6 Saturday
};

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar, of
// any year (negative ones too); month 1..12, day 1..31.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day);

// Largest whole serial: 31 December 9999.
int64_t lastSerial(bool date1904);

// serial in 0..lastSerial(date1904).
CalendarDate dateOfSerial(int64_t serial, bool date1904);

}  // namespace gt::sheet
