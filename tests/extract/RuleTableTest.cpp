#include "extract/RuleTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace gt {
namespace {

// The batch command finds rules by these names.
TEST(RuleTable, EveryRuleIsFoundByItsOwnShortNameAndOnlyByIt) {
  std::set<std::string_view> seen;
  for (int index = 0; index < kRuleCount; ++index) {
    const Rule rule = *ruleAt(index);
    const std::string_view name = ruleInfo(rule).shortName;
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(ruleByShortName(name), rule);
  }
  EXPECT_EQ(ruleByShortName("Alphabet"), std::nullopt);
  EXPECT_EQ(ruleByShortName(""), std::nullopt);
}

// The window's rule list and the batch command's indexes name the rules by
// position.
TEST(RuleTable, OnlyPositionsZeroToTenNameARule) {
  EXPECT_EQ(ruleAt(-1), std::nullopt);
  EXPECT_EQ(ruleAt(kRuleCount), std::nullopt);
  EXPECT_EQ(ruleAt(0), Rule::Alphabet);
  EXPECT_EQ(ruleAt(10), Rule::BeforePosition);
}

}  // namespace
}  // namespace gt
