#pragma once

// The one table of the extraction rules, in the order of the window's rule
// list. Captions, procedure names and command line names are read from here
// and nowhere else.

#include <array>
#include <optional>
#include <string_view>

#include "extract/Rule.h"

namespace gt {

enum class RuleParameterKind {
  None,      // the rule takes nothing
  Text,      // the typed text s
  Position,  // the count or position x
};

struct RuleInfo {
  std::string_view caption;        // the rule list's entry
  std::string_view procedureName;  // the worksheet pass, as its error locator names it
  std::string_view shortName;      // the rule's name on the batch command line
  RuleParameterKind parameter;
  bool resultWrittenAsText;  // the result cell's number format becomes text first
};

inline constexpr std::array<RuleInfo, kRuleCount> kRuleTable{{
    {"Extract Alphabet Characters In All Cells", "extractAlphabetCharacters", "alphabet",
     RuleParameterKind::None, false},
    {"Extract Numbers In All Cells", "extractNumericCharacters", "numbers", RuleParameterKind::None,
     false},
    {"Extract Alphanumeric Characters In All Cells", "extractAlphaNumericCharacters",
     "alphanumeric", RuleParameterKind::None, false},
    {"Extract Non-Alphanumeric Characters In All Cells", "extractNonAlphaNumericCharacters",
     "non-alphanumeric", RuleParameterKind::None, false},
    {"Extract User-defined Characters In All Cells", "extractUserDefineCharacters", "characters",
     RuleParameterKind::Text, false},
    {"Extract All Characters After User-defined Characters In All Cells",
     "extractAfterUserDefineCharacters", "after-text", RuleParameterKind::Text, false},
    {"Extract All Characters Before User-defined Characters In All Cells",
     "extractBeforeUserDefineCharacters", "before-text", RuleParameterKind::Text, false},
    {"Extract First x Characters In All Cells", "extractFirstXCharacters", "first",
     RuleParameterKind::Position, false},
    {"Extract Last x Characters In All Cells", "extractLastXCharacters", "last",
     RuleParameterKind::Position, true},
    {"Extract All Characters After x Numeric Position", "extractAfterNumericPositionCharacters",
     "from-position", RuleParameterKind::Position, false},
    {"Extract All Characters Before x Numeric Position", "extractBeforeNumericPositionCharacters",
     "to-position", RuleParameterKind::Position, false},
}};

constexpr const RuleInfo& ruleInfo(Rule rule) {
  return kRuleTable[static_cast<std::size_t>(rule)];
}

// The rule whose short name is exactly name, if any.
std::optional<Rule> ruleByShortName(std::string_view name);

}  // namespace gt
