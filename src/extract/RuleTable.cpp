#include "extract/RuleTable.h"

namespace gt {

std::optional<Rule> ruleByShortName(std::string_view name) {
  for (int index = 0; index < kRuleCount; ++index) {
    if (kRuleTable[static_cast<std::size_t>(index)].shortName == name) return ruleAt(index);
  }
  return std::nullopt;
}

}  // namespace gt
