#include "extract/RuleTable.h"

#include <string>

#include "core/Failure.h"

namespace gt {

const RuleInfo& ruleInfo(int modeIndex) {
  if (modeIndex < 0 || modeIndex >= kRuleCount) {
    throw Failure("No extraction rule has the index " + std::to_string(modeIndex));
  }
  return kRuleTable[static_cast<std::size_t>(modeIndex)];
}

std::optional<int> ruleIndexByShortName(std::string_view name) {
  for (int index = 0; index < kRuleCount; ++index) {
    if (kRuleTable[static_cast<std::size_t>(index)].shortName == name) {
      return index;
    }
  }
  return std::nullopt;
}

}  // namespace gt
