#include "job/RuleParameter.h"

#include <exception>

#include "core/NumberText.h"
#include "extract/RuleTable.h"

namespace gt {
namespace {

constexpr std::string_view kNeedsText = "Enter at least one character.";
constexpr std::string_view kNeedsCount = "Enter a whole number from 1 to 32767.";

RuleParameterKind kindOf(int ruleIndex) {
  const std::optional<Rule> rule = ruleAt(ruleIndex);
  return rule ? ruleInfo(*rule).parameter : RuleParameterKind::None;
}

std::optional<std::int16_t> countFrom(std::string_view answer) {
  try {
    const std::int16_t count = integer16FromText(answer);
    if (count >= 1) return count;
  } catch (const std::exception&) {
    // Not a number as a whole, or beyond 16 bits: unusable.
  }
  return std::nullopt;
}

}  // namespace

std::string_view parameterPrompt(int ruleIndex) {
  const std::optional<Rule> rule = ruleAt(ruleIndex);
  return rule ? ruleInfo(*rule).prompt : std::string_view();
}

std::optional<std::string> unusableAnswer(int ruleIndex, std::string_view answer) {
  switch (kindOf(ruleIndex)) {
    case RuleParameterKind::Text:
      if (answer.empty()) return std::string(kNeedsText);
      break;
    case RuleParameterKind::Position:
      if (!countFrom(answer)) return std::string(kNeedsCount);
      break;
    case RuleParameterKind::None:
      break;
  }
  return std::nullopt;
}

RuleParameter parameterFromAnswer(int ruleIndex, std::string_view answer) {
  RuleParameter parameter;
  switch (kindOf(ruleIndex)) {
    case RuleParameterKind::Text:
      parameter.text = answer;
      break;
    case RuleParameterKind::Position:
      parameter.count = countFrom(answer).value_or(0);
      break;
    case RuleParameterKind::None:
      break;
  }
  return parameter;
}

}  // namespace gt
