#pragma once

// Numbers and truth values written as text: the answer to a count prompt and
// the values of the settings store. The whole text must be the number:
// blanks around it, a sign, digits with "." as the decimal point (whatever the
// locale), an exponent (E or D), or &H / &O for hexadecimal and octal digits
// (taken as a signed 16-bit number when they fit in 16 bits, as such literals
// are: "&HFFFF" is -1).

#include <cstdint>
#include <string_view>

namespace gt {

// Throws gt::Failure "Type mismatch" when the text is not a number as a
// whole (the empty text included), "Overflow" when it is too large for a
// double.
double numberFromText(std::string_view text);

// The number, halves rounded to the even neighbour. Throws "Type mismatch"
// as numberFromText, "Overflow" outside -32768..32767.
std::int16_t integer16FromText(std::string_view text);

// The words True or False in any case, or a number where nonzero is true.
// Throws "Type mismatch" for anything else.
bool truthFromText(std::string_view text);

}  // namespace gt
