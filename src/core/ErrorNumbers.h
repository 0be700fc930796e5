#pragma once

// The errors the program raises as the platform it comes from numbers them:
// a description users read in error reports and a number that callers may
// decide by, each named once here.

#include <string_view>

namespace gt {

struct ErrorKind {
  long number;
  std::string_view description;
};

namespace errors {
// A number too large for the variable that receives it.
inline constexpr ErrorKind kOverflow{6, "Overflow"};
// A text that is not a number where a number is needed.
inline constexpr ErrorKind kTypeMismatch{13, "Type mismatch"};
// An object used before it was set: a workbook or sheet that could not be made.
inline constexpr ErrorKind kObjectNotSet{91, "Object variable or With block variable not set"};
// A value the control or argument cannot take.
inline constexpr ErrorKind kInvalidArgument{5, "Invalid procedure call or argument"};
inline constexpr ErrorKind kInvalidPropertyValue{380, "Invalid property value"};
// A list position past the list's end.
inline constexpr ErrorKind kIndexOutOfBounds{35600, "Index out of bounds"};
}  // namespace errors

// Throws gt::Failure with the error's description and number.
[[noreturn]] void raise(const ErrorKind& error);

}  // namespace gt
