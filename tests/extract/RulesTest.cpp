#include "extract/Rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/Failure.h"
#include "core/text/Utf8.h"
#include "extract/ExtractionRule.h"
#include "extract/RuleTable.h"

namespace gt {
namespace {

constexpr OutputMode kSeparate = OutputMode::SeparateFiles;
constexpr OutputMode kCombined = OutputMode::CombinedFile;

// One cell through one rule. expected is empty for "no result".
struct RuleCase {
  const char* why;
  int mode;  // the rule list position
  std::u16string_view text;
  std::u16string_view s;
  std::int16_t x;
  OutputMode output;
  std::optional<std::u16string_view> expected;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
  return out << ruleInfo(*ruleAt(c.mode)).shortName << ": " << c.why;
}

constexpr std::nullopt_t kNoResult = std::nullopt;

// Both output modes give the same answer for every rule but the two position
// rules; where they differ the case names its mode.
const RuleCase kCases[] = {
    // Character classes: only ASCII letters and digits count.
    {"digits kept in order", 1, u"A1b2C3", u"", 0, kSeparate, u"123"},
    {"letters kept in order", 0, u"A1b2C3", u"", 0, kSeparate, u"AbC"},
    {"letters and digits kept", 2, u"Ref: 12-B", u"", 0, kSeparate, u"Ref12B"},
    {"n with tilde is no letter", 0, u"A\u00f1o 7", u"", 0, kSeparate, u"Ao"},
    {"n with tilde is non-alphanumeric", 3, u"A\u00f1o 7", u"", 0, kSeparate, u"\u00f1"},
    {"blanks dropped with letters and digits", 3, u"a-b, c\td", u"", 0, kSeparate, u"-,"},
    {"carriage return and line feed dropped", 3, u"a\r\nb", u"", 0, kSeparate, u""},
    {"non-breaking space survives", 3, u"a\u00a0b", u"", 0, kSeparate, u"\u00a0"},
    {"superscript and full-width digits are no digits", 1, u"\u00b2\uff113", u"", 0, kSeparate,
     u"3"},
    {"Greek letters are no letters", 0, u"\u03b1b\u03b3", u"", 0, kSeparate, u"b"},
    {"nothing qualifies: empty result", 1, u"abc", u"", 0, kSeparate, u""},
    {"nothing qualifies: empty result", 2, u"--", u"", 0, kCombined, u""},
    {"displayed currency text", 1, u"$7.25", u"", 0, kSeparate, u"725"},
    {"displayed currency text", 3, u"$7.25", u"", 0, kSeparate, u"$."},
    {"both halves of a character beyond the BMP kept", 3, u"a\U0001F600b", u"", 0, kSeparate,
     u"\U0001F600"},
    // Typed characters: exact units, order and repeats in s do not matter.
    {"case matters", 4, u"Abba", u"ab", 0, kSeparate, u"bba"},
    {"order of s does not matter", 4, u"Abba", u"ba", 0, kSeparate, u"bba"},
    {"repeats in s do not matter", 4, u"Abba", u"aabbaa", 0, kSeparate, u"bba"},
    {"accented letter is not its base letter", 4, u"caf\u00e9-e", u"\u00e9-", 0, kSeparate,
     u"\u00e9-"},
    {"space in s is a member", 4, u"a b c", u" ", 0, kSeparate, u"  "},
    {"half of a pair matches unit by unit", 4, u"x\U0001F600", u"\xd83d", 0, kSeparate, u"\xd83d"},
    // Text after / before the leftmost occurrence.
    {"leftmost occurrence", 5, u"12-34-56", u"-", 0, kSeparate, u"34-56"},
    {"leftmost occurrence", 6, u"12-34-56", u"-", 0, kSeparate, u"12"},
    {"absent: no result", 5, u"12", u"-", 0, kSeparate, kNoResult},
    {"absent: no result", 6, u"12", u"-", 0, kCombined, kNoResult},
    {"search is case-sensitive", 5, u"X1", u"x", 0, kSeparate, kNoResult},
    {"search is case-sensitive", 6, u"X1", u"x", 0, kSeparate, kNoResult},
    {"text begins with s: empty result", 6, u"abc", u"ab", 0, kSeparate, u""},
    {"text equals s: empty result", 5, u"ab", u"ab", 0, kSeparate, u""},
    {"whole of a longer s skipped", 5, u"xxabyy", u"ab", 0, kSeparate, u"yy"},
    {"space as s", 5, u"blue red green", u" ", 0, kSeparate, u"red green"},
    {"space as s", 6, u"blue red green", u" ", 0, kCombined, u"blue"},
    {"s longer than the text", 5, u"ab", u"abc", 0, kSeparate, kNoResult},
    {"s beyond the BMP", 5, u"a\U0001F600b", u"\U0001F600", 0, kSeparate, u"b"},
    // First and last x: strict length test in both modes.
    {"longer than x", 7, u"ABCDEF", u"", 3, kSeparate, u"ABC"},
    {"exactly x: no result", 7, u"ABC", u"", 3, kSeparate, kNoResult},
    {"exactly x: no result", 7, u"ABC", u"", 3, kCombined, kNoResult},
    {"shorter than x: no result", 7, u"AB", u"", 3, kSeparate, kNoResult},
    {"longer than x", 8, u"ABCDEF", u"", 3, kSeparate, u"DEF"},
    {"leading zeros kept", 8, u"A0012", u"", 3, kSeparate, u"012"},
    {"exactly x: no result", 8, u"ABC", u"", 3, kCombined, kNoResult},
    {"x = 0: empty result", 7, u"A", u"", 0, kSeparate, u""},
    {"x = 0: empty result", 8, u"A", u"", 0, kCombined, u""},
    {"counts code units and may cut a pair", 7, u"\U0001F600a", u"", 1, kSeparate, u"\xd83d"},
    {"counts code units", 7, u"\U0001F600ab", u"", 2, kSeparate, u"\U0001F600"},
    {"counts code units and may cut a pair", 8, u"a\U0001F600", u"", 1, kSeparate, u"\xde00"},
    {"largest x", 7, u"ABC", u"", 32767, kSeparate, kNoResult},
    // From position x to the end: at least x in separate files, more than x combined.
    {"position included", 9, u"ABCDEF", u"", 3, kSeparate, u"CDEF"},
    {"position included", 9, u"ABCDEF", u"", 3, kCombined, u"CDEF"},
    {"exactly x units: last unit", 9, u"ABC", u"", 3, kSeparate, u"C"},
    {"exactly x units: no result", 9, u"ABC", u"", 3, kCombined, kNoResult},
    {"shorter than x", 9, u"AB", u"", 3, kSeparate, kNoResult},
    {"shorter than x", 9, u"AB", u"", 3, kCombined, kNoResult},
    {"x = 1: whole text", 9, u"AB", u"", 1, kCombined, u"AB"},
    // Up to position x: same length tests.
    {"position included", 10, u"ABCDEF", u"", 3, kSeparate, u"ABC"},
    {"position included", 10, u"ABCDEF", u"", 3, kCombined, u"ABC"},
    {"exactly x units: whole text", 10, u"ABC", u"", 3, kSeparate, u"ABC"},
    {"exactly x units: no result", 10, u"ABC", u"", 3, kCombined, kNoResult},
    {"shorter than x", 10, u"AB", u"", 3, kSeparate, kNoResult},
    {"x = 0: empty result", 10, u"A", u"", 0, kSeparate, u""},
    {"x = 0: empty result", 10, u"A", u"", 0, kCombined, u""},
};

class RuleTableCases : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleTableCases, GiveTheExpectedResultOrNone) {
  const RuleCase& c = GetParam();
  const ExtractionRule rule(*ruleAt(c.mode), c.s, c.x, c.output);
  // The buffer is reused from cell to cell; nothing of an earlier cell may stay.
  std::u16string result = u"left from the previous cell";
  const RuleOutcome outcome = rule.apply(c.text, result);
  if (!c.expected) {
    EXPECT_EQ(outcome, RuleOutcome::NoResult);
    EXPECT_EQ(result, u"");
    return;
  }
  EXPECT_EQ(outcome, RuleOutcome::Result);
  EXPECT_EQ(result, std::u16string(*c.expected));
}

std::string caseName(const testing::TestParamInfo<RuleCase>& info) {
  std::string name =
      std::to_string(info.index) + "_" + std::string(ruleInfo(*ruleAt(info.param.mode)).shortName);
  for (char& c : name) {
    c = c == '-' ? '_' : c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(AllRules, RuleTableCases, testing::ValuesIn(kCases), caseName);

TEST(AfterPositionRule, PositionZeroFailsForEveryNonEmptyTextInBothModes) {
  std::u16string result;
  for (OutputMode mode : {kSeparate, kCombined}) {
    const ExtractionRule rule(Rule::AfterPosition, u"", 0, mode);
    for (std::u16string_view text : {u"A", u"ABCDEF"}) {
      try {
        (void)rule.apply(text, result);
        ADD_FAILURE() << "position 0 gave a result";
      } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("position 0"), std::string::npos)
            << failure.what();
      }
    }
  }
}

TEST(PositionRules, NegativeCountsFailInsteadOfWrapping) {
  std::u16string result;
  for (Rule rule : {Rule::FirstX, Rule::LastX, Rule::AfterPosition, Rule::BeforePosition}) {
    for (OutputMode output : {kSeparate, kCombined}) {
      EXPECT_THROW((void)ExtractionRule(rule, u"", -1, output).apply(u"ABC", result), Failure)
          << ruleInfo(rule).shortName;
    }
  }
}

TEST(FilterCharacters, KeepsOrDropsMembersInTextOrderWithRepeats) {
  EXPECT_EQ(filterCharacters(u"banana", u"an", true), u"anana");
  EXPECT_EQ(filterCharacters(u"banana", u"an", false), u"b");
  EXPECT_EQ(filterCharacters(u"", u"an", true), u"");
  EXPECT_EQ(filterCharacters(u"abc", u"", true), u"");
  EXPECT_EQ(filterCharacters(u"abc", u"", false), u"abc");
}

TEST(TextRules, EmptyResultAndNoResultStayApart) {
  std::u16string result;
  EXPECT_EQ(beforeTextRule(u"-x", u"-", result), RuleOutcome::Result);
  EXPECT_EQ(result, u"");
  EXPECT_EQ(beforeTextRule(u"x", u"-", result), RuleOutcome::NoResult);
}

TEST(Rules, ResultSurvivesConversionToUtf8WhenAPairIsCut) {
  std::u16string result;
  ASSERT_EQ(firstXRule(u"\U0001F600a", 1, result), RuleOutcome::Result);
  EXPECT_EQ(text::toUtf8(result), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace gt
