#pragma once

// The value attributes of OpenDocument cells, turned into the numbers a
// spreadsheet stores: dates as serial days counted from 1899-12-30 with the
// time of day as the fraction, durations as fractions of a day.

#include <cstdint>
#include <optional>
#include <string_view>

namespace gt::sheet {

// "2024-03-05", "2024-03-05T13:45:30.25", with an optional time zone that is
// ignored (the file shows local wall-clock time). Nothing when malformed.
std::optional<double> parseOdsDate(std::string_view text);

// An ISO 8601 duration as office:time-value holds it: "PT12H30M00S",
// "-PT1H", "P1DT2H3M4.5S". Years and months have no fixed length and are
// refused. Nothing when malformed.
std::optional<double> parseOdsDuration(std::string_view text);

// A number in the file's plain notation ("-1.5E-03"). Nothing when malformed.
std::optional<double> parseOdsNumber(std::string_view text);

// number-rows-repeated and number-columns-repeated: a positive count, held
// below an upper bound so that later additions cannot overflow. Nothing
// when it is not a positive whole number.
std::optional<int64_t> parseOdsRepeat(std::string_view text);

}  // namespace gt::sheet
