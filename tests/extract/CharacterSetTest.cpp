#include "extract/CharacterSet.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "extract/Rules.h"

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

// Every ASCII unit and a few beyond (e with acute, no-break space, an
// Arabic-Indic zero, a full-width A) through the character-class rules: only
// the ASCII letters and digits count, and the non-alphanumeric rule drops
// the blanks too.
TEST(CharacterSet, FixedSetsKeepWhatTheirRulesNameAndNothingElse) {
  const std::u16string beyondAscii = u"\u00e9\u00a0\u0660\uff21";
  std::u16string text;
  std::u16string others;
  for (char16_t unit = 0; unit < 128; ++unit) {
    text += unit;
    const bool letterOrDigit = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                               (unit >= u'0' && unit <= u'9');
    const bool blank = unit == u' ' || unit == u'\r' || unit == u'\n' || unit == u'\t';
    if (!letterOrDigit && !blank) others += unit;
  }
  text += beyondAscii;
  others += beyondAscii;

  std::u16string result;
  alphabetRule(text, result);
  EXPECT_EQ(result, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  numbersRule(text, result);
  EXPECT_EQ(result, u"0123456789");
  alphanumericRule(text, result);
  EXPECT_EQ(result, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  nonAlphanumericRule(text, result);
  EXPECT_EQ(result, others);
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
