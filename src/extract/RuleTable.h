#pragma once

// The one table of the extraction rules, in the order of the window's rule
// list: each rule's entry holds everything the window, the batch command, the
// job and the worksheet pass look up about it. Captions, procedure names,
// command line names and prompts are read from here and nowhere else.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "extract/Rule.h"

namespace gt {

enum class RuleParameterKind {
  None,      // the rule takes nothing
  Text,      // the typed text s
  Position,  // the count or position x
};

// The statements a rule's worksheet pass runs for one non-empty cell.
enum class RulePass {
  CharacterClass,  // keep or drop characters by class
  UserText,        // cut at the first occurrence of the typed text
  Count,           // keep by count: a result for a text longer than x
  Position,        // keep by position: a text of exactly x counts in separate files
  LastCount,       // keep the last x, the result written as text
};

struct RuleInfo {
  Rule rule;                       // its number: the position in the rule list
  std::string_view shortName;      // the rule's name on the batch command line
  std::string_view caption;        // the rule list's entry
  std::string_view procedureName;  // the worksheet pass, as its error locator names it
  RuleParameterKind parameter;
  std::string_view prompt;  // the question that asks for the parameter; empty without one
  RulePass pass;
};

namespace rule_prompts {
inline constexpr std::string_view kText = "Enter text or characters to extract: ";
inline constexpr std::string_view kFirst = "Enter number of first characters: ";
inline constexpr std::string_view kLast = "Enter number of last characters: ";
inline constexpr std::string_view kPosition = "Enter numeric position of character: ";
}  // namespace rule_prompts

inline constexpr std::array<RuleInfo, kRuleCount> kRuleTable{{
    {Rule::Alphabet,
     "alphabet",
     "Extract Alphabet Characters In All Cells",
     "extractAlphabetCharacters",
     RuleParameterKind::None,
     {},
     RulePass::CharacterClass},
    {Rule::Numbers,
     "numbers",
     "Extract Numbers In All Cells",
     "extractNumericCharacters",
     RuleParameterKind::None,
     {},
     RulePass::CharacterClass},
    {Rule::Alphanumeric,
     "alphanumeric",
     "Extract Alphanumeric Characters In All Cells",
     "extractAlphaNumericCharacters",
     RuleParameterKind::None,
     {},
     RulePass::CharacterClass},
    {Rule::NonAlphanumeric,
     "non-alphanumeric",
     "Extract Non-Alphanumeric Characters In All Cells",
     "extractNonAlphaNumericCharacters",
     RuleParameterKind::None,
     {},
     RulePass::CharacterClass},
    {Rule::UserCharacters, "characters", "Extract User-defined Characters In All Cells",
     "extractUserDefineCharacters", RuleParameterKind::Text, rule_prompts::kText,
     RulePass::CharacterClass},
    {Rule::AfterText, "after-text",
     "Extract All Characters After User-defined Characters In All Cells",
     "extractAfterUserDefineCharacters", RuleParameterKind::Text, rule_prompts::kText,
     RulePass::UserText},
    {Rule::BeforeText, "before-text",
     "Extract All Characters Before User-defined Characters In All Cells",
     "extractBeforeUserDefineCharacters", RuleParameterKind::Text, rule_prompts::kText,
     RulePass::UserText},
    {Rule::FirstX, "first", "Extract First x Characters In All Cells", "extractFirstXCharacters",
     RuleParameterKind::Position, rule_prompts::kFirst, RulePass::Count},
    {Rule::LastX, "last", "Extract Last x Characters In All Cells", "extractLastXCharacters",
     RuleParameterKind::Position, rule_prompts::kLast, RulePass::LastCount},
    {Rule::AfterPosition, "from-position", "Extract All Characters After x Numeric Position",
     "extractAfterNumericPositionCharacters", RuleParameterKind::Position, rule_prompts::kPosition,
     RulePass::Position},
    {Rule::BeforePosition, "to-position", "Extract All Characters Before x Numeric Position",
     "extractBeforeNumericPositionCharacters", RuleParameterKind::Position, rule_prompts::kPosition,
     RulePass::Position},
}};

// Each entry stands at its rule's number, so a rule finds its entry by it.
constexpr bool entriesStandAtTheirNumbers() {
  for (std::size_t at = 0; at < kRuleTable.size(); ++at) {
    if (indexOf(kRuleTable[at].rule) != static_cast<int>(at)) return false;
  }
  return true;
}
static_assert(entriesStandAtTheirNumbers(), "kRuleTable must list the rules in enum order");

constexpr const RuleInfo& ruleInfo(Rule rule) {
  return kRuleTable[static_cast<std::size_t>(rule)];
}

// The number of the first rule that takes a parameter: the rules are listed
// with those that take nothing first.
constexpr int firstPromptedRule() {
  for (const RuleInfo& info : kRuleTable) {
    if (info.parameter != RuleParameterKind::None) return indexOf(info.rule);
  }
  return kRuleCount;
}

// The rule whose short name is exactly name, if any.
std::optional<Rule> ruleByShortName(std::string_view name);

}  // namespace gt
