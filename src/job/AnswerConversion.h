#pragma once

// How the job reads the answer to a count or position prompt: the whole answer
// as a 16-bit integer.

#include <cstdint>
#include <string_view>

namespace gt {

// The whole answer converted to a signed 16-bit integer, halves rounded to
// the even neighbour. Throws gt::Failure "Type mismatch" when the answer is
// not a number as a whole, "Overflow" when it lies outside -32768..32767.
std::int16_t answerAsInt16(std::string_view answer);

}  // namespace gt
