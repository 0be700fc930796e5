#pragma once

// ISO 8601 dates as stored in cells of type d, turned into serial numbers.

#include <string_view>

namespace gt::sheet {

// Reads an ISO 8601 date and time ("2024-03-01", "2024-03-01T12:30:00",
// "12:30:00") as a serial number of the 1900 or 1904 date system; false when
// the text is no such date.
bool isoDateToSerial(std::string_view text, bool date1904, double& serial);

}  // namespace gt::sheet
