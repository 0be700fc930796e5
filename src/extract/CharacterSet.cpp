#include "extract/CharacterSet.h"

#include <algorithm>

namespace gt {

CharacterSet::CharacterSet(std::u16string_view members) {
  for (char16_t unit : members) {
    if (unit < 128) {
      ascii_[unit >> 6] |= std::uint64_t{1} << (unit & 63);
    } else {
      beyondAscii_.push_back(unit);
    }
  }
  std::sort(beyondAscii_.begin(), beyondAscii_.end());
  beyondAscii_.erase(std::unique(beyondAscii_.begin(), beyondAscii_.end()), beyondAscii_.end());
}

bool CharacterSet::containsBeyondAscii(char16_t unit) const noexcept {
  return std::binary_search(beyondAscii_.begin(), beyondAscii_.end(), unit);
}

const CharacterSet& lettersSet() {
  static const CharacterSet set(kLetters);
  return set;
}

const CharacterSet& digitsSet() {
  static const CharacterSet set(kDigits);
  return set;
}

const CharacterSet& lettersAndDigitsSet() {
  static const CharacterSet set(kLettersAndDigits);
  return set;
}

const CharacterSet& alphanumericsAndBlanksSet() {
  static const CharacterSet set(kAlphanumericsAndBlanks);
  return set;
}

}  // namespace gt
