#include "extract/ExtractionRule.h"

namespace gt {

ExtractionRule::ExtractionRule(Rule rule, std::u16string_view text, std::int16_t position,
                               OutputMode outputMode)
    : rule_(rule),
      text_(text),
      textCharacters_(text),
      position_(position),
      outputMode_(outputMode) {}

RuleOutcome ExtractionRule::apply(std::u16string_view cellText, std::u16string& result) const {
  switch (rule_) {
    case Rule::Alphabet:
      return alphabetRule(cellText, result);
    case Rule::Numbers:
      return numbersRule(cellText, result);
    case Rule::Alphanumeric:
      return alphanumericRule(cellText, result);
    case Rule::NonAlphanumeric:
      return nonAlphanumericRule(cellText, result);
    case Rule::UserCharacters:
      return userCharactersRule(cellText, textCharacters_, result);
    case Rule::AfterText:
      return afterTextRule(cellText, text_, result);
    case Rule::BeforeText:
      return beforeTextRule(cellText, text_, result);
    case Rule::FirstX:
      return firstXRule(cellText, position_, result);
    case Rule::LastX:
      return lastXRule(cellText, position_, result);
    case Rule::AfterPosition:
      return afterPositionRule(cellText, position_, outputMode_, result);
    case Rule::BeforePosition:
      break;
  }
  return beforePositionRule(cellText, position_, outputMode_, result);
}

}  // namespace gt
