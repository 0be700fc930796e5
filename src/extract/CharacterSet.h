#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gt {

// A set of UTF-16 code units, tested by exact unit equality. ASCII members sit
// in a 128-bit table, so the fixed sets and most typed sets cost one lookup per
// unit; other members are kept sorted and searched.
class CharacterSet {
 public:
  explicit CharacterSet(std::u16string_view members);

  bool contains(char16_t unit) const noexcept {
    if (unit < 128) {
      return ((ascii_[unit >> 6] >> (unit & 63)) & 1U) != 0;
    }
    return !beyondAscii_.empty() && containsBeyondAscii(unit);
  }

 private:
  bool containsBeyondAscii(char16_t unit) const noexcept;

  std::array<std::uint64_t, 2> ascii_{};
  std::u16string beyondAscii_;  // sorted, each unit once
};

// The fixed sets of the character-class rules, exactly as the rules name them.
inline constexpr std::u16string_view kLetters =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
inline constexpr std::u16string_view kDigits = u"0123456789";
inline constexpr std::u16string_view kLettersAndDigits =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Letters and digits, then space, carriage return, line feed and tab.
inline constexpr std::u16string_view kAlphanumericsAndBlanks =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 \r\n\t";

const CharacterSet& lettersSet();
const CharacterSet& digitsSet();
const CharacterSet& lettersAndDigitsSet();
const CharacterSet& alphanumericsAndBlanksSet();

}  // namespace gt
