#pragma once

// The conversions that the window applies to texts read from the settings
// store. A text that does not convert throws gt::Failure, so the start-up line
// that reads it fails and is reported while the load goes on.

#include <cstdint>
#include <string_view>

namespace gt::app {

// A number as the store may hold it: blanks around it, a sign, decimals with
// ".", an exponent, or &H / &O for hexadecimal and octal. Throws "Type
// mismatch" for anything else, the empty text included.
double storedNumber(std::string_view text);

// storedNumber rounded half to even into -32768..32767; "Overflow" outside.
std::int16_t storedInteger16(std::string_view text);

// A truth value: the words True or False in any case, or a number where
// nonzero is true. Throws "Type mismatch" for anything else.
bool storedTruth(std::string_view text);

}  // namespace gt::app
