#pragma once

// How the job reads the answer to a count or position prompt: the test takes
// the number the answer begins with, the rule gets the whole answer as a
// 16-bit integer.

#include <cstdint>
#include <string_view>

namespace gt {

// The number at the start of the answer, read up to the first character that
// cannot continue it. Blanks, tabs and line feeds are ignored wherever they
// stand, "." is the decimal point, an exponent (E or D) is read, and "&H" and
// "&O" read hexadecimal and octal digits. An answer that does not begin with
// a number gives 0.
double leadingNumber(std::string_view answer);

// The whole answer converted to a signed 16-bit integer, halves rounded to
// the even neighbour. Throws gt::Failure "Type mismatch" when the answer is
// not a number as a whole, "Overflow" when it lies outside -32768..32767.
std::int16_t answerAsInt16(std::string_view answer);

}  // namespace gt
