#include "extract/RuleTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Failure.h"
#include "extract/ExtractionRule.h"

namespace gt {
namespace {

TEST(RuleTable, ShortNamesFindTheirOwnRowAndNothingElse) {
  std::set<std::string_view> seen;
  for (int index = 0; index < kRuleCount; ++index) {
    const std::string_view name = ruleInfo(index).shortName;
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(ruleIndexByShortName(name), index);
  }
  EXPECT_EQ(ruleIndexByShortName("Alphabet"), std::nullopt);
  EXPECT_EQ(ruleIndexByShortName(""), std::nullopt);
}

TEST(RuleTable, ParameterKindsFollowTheModeRanges) {
  for (int index = 0; index < kRuleCount; ++index) {
    const RuleParameterKind expected = index < 4   ? RuleParameterKind::None
                                       : index < 7 ? RuleParameterKind::Text
                                                   : RuleParameterKind::Position;
    EXPECT_EQ(ruleInfo(index).parameter, expected) << index;
    EXPECT_EQ(ruleInfo(index).resultWrittenAsText, index == 8) << index;
  }
}

TEST(RuleTable, ProcedureNamesKeepTheirExactSpelling) {
  EXPECT_EQ(ruleInfo(1).procedureName, "extractNumericCharacters");
  EXPECT_EQ(ruleInfo(4).procedureName, "extractUserDefineCharacters");
  EXPECT_EQ(ruleInfo(6).caption,
            "Extract All Characters Before User-defined Characters In All Cells");
  EXPECT_EQ(ruleInfo(10).caption, "Extract All Characters Before x Numeric Position");
}

TEST(RuleTable, IndexesOutsideTheTableFail) {
  EXPECT_THROW(ruleInfo(-1), Failure);
  EXPECT_THROW(ruleInfo(kRuleCount), Failure);
  EXPECT_THROW(ExtractionRule(kRuleCount, u"", 0, OutputMode::SeparateFiles), Failure);
}

}  // namespace
}  // namespace gt
