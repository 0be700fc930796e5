#include "extract/CharacterSet.h"

#include <gtest/gtest.h>

#include <string_view>

namespace gt {
namespace {

// The lookup table must agree with a plain search of the members for every
// possible code unit, including the ones just beyond ASCII and the surrogates.
void expectSameMembershipAsSearch(const CharacterSet& set, std::u16string_view members) {
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const auto codeUnit = static_cast<char16_t>(unit);
    ASSERT_EQ(set.contains(codeUnit), members.find(codeUnit) != std::u16string_view::npos)
        << "code unit " << static_cast<unsigned>(unit);
  }
}

TEST(CharacterSet, FixedSetsHoldExactlyTheirMembers) {
  expectSameMembershipAsSearch(lettersSet(), kLetters);
  expectSameMembershipAsSearch(digitsSet(), kDigits);
  expectSameMembershipAsSearch(lettersAndDigitsSet(), kLettersAndDigits);
  expectSameMembershipAsSearch(alphanumericsAndBlanksSet(), kAlphanumericsAndBlanks);
}

TEST(CharacterSet, FixedSetSizesMatchTheirDefinitions) {
  EXPECT_EQ(kLetters.size(), 52U);
  EXPECT_EQ(kDigits.size(), 10U);
  EXPECT_EQ(kLettersAndDigits.size(), 62U);
  EXPECT_EQ(kAlphanumericsAndBlanks.size(), 66U);
}

TEST(CharacterSet, TypedSetsMixingAsciiAndOtherUnitsHoldExactlyTheirMembers) {
  const std::u16string_view typed[] = {
      u"",
      u"ab",
      u"baab",
      u"\u00e9-\u00a0",
      u"\u007f\u0080\uffff\u0000",
      u"\xd83d\xde00 x",
      u"\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03b9\u03ba\u03bb\u03bc z",
  };
  for (std::u16string_view members : typed) {
    expectSameMembershipAsSearch(CharacterSet(members), members);
  }
}

}  // namespace
}  // namespace gt
