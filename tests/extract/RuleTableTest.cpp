// The rule table decides which rule a position of the window's list and a
// name on the batch command line select, and which parameter the rule is
// given. Each row is checked by what it does to one cell.

#include "extract/RuleTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "extract/ExtractionRule.h"

namespace gt {
namespace {

// The cell every rule is applied to, with "-" where a rule takes a text and 3
// where it takes a count or a position.
constexpr std::u16string_view kCell = u"Ab1-Cd2 x";

const std::map<std::string_view, std::u16string_view> kResultByShortName = {
    {"alphabet", u"AbCdx"},        {"numbers", u"12"},      {"alphanumeric", u"Ab1Cd2x"},
    {"non-alphanumeric", u"-"},    {"characters", u"-"},    {"after-text", u"Cd2 x"},
    {"before-text", u"Ab1"},       {"first", u"Ab1"},       {"last", u"2 x"},
    {"from-position", u"1-Cd2 x"}, {"to-position", u"Ab1"},
};

TEST(RuleTable, EachRowSelectsByPositionAndByNameTheRuleThatDoesWhatItsNameSays) {
  ASSERT_EQ(kResultByShortName.size(), static_cast<std::size_t>(kRuleCount));
  for (int position = 0; position < kRuleCount; ++position) {
    const RuleInfo& row = kRuleTable[static_cast<std::size_t>(position)];
    SCOPED_TRACE(std::string(row.shortName));
    const std::optional<Rule> rule = ruleAt(position);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(ruleByShortName(row.shortName), rule);
    // A rule that takes a parameter asks for it; one that takes none asks nothing.
    EXPECT_EQ(row.prompt.empty(), row.parameter == RuleParameterKind::None);
    const std::u16string_view text = row.parameter == RuleParameterKind::Text ? u"-" : u"";
    const std::int16_t count = row.parameter == RuleParameterKind::Position ? 3 : 0;
    std::u16string result;
    ExtractionRule(*rule, text, count, OutputMode::SeparateFiles).apply(kCell, result);
    EXPECT_EQ(result, kResultByShortName.at(row.shortName));
  }
}

TEST(RuleTable, NothingOutsideTheTableSelectsARule) {
  EXPECT_EQ(ruleAt(-1), std::nullopt);
  EXPECT_EQ(ruleAt(kRuleCount), std::nullopt);
  EXPECT_EQ(ruleByShortName("Alphabet"), std::nullopt);
  EXPECT_EQ(ruleByShortName(""), std::nullopt);
}

}  // namespace
}  // namespace gt
