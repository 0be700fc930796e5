#include "extract/ExtractionRule.h"

#include "extract/RuleTable.h"

namespace gt {
namespace {

int checkedModeIndex(int modeIndex) {
  ruleInfo(modeIndex);  // throws for an index outside the table
  return modeIndex;
}

}  // namespace

ExtractionRule::ExtractionRule(int modeIndex, std::u16string_view text, std::int16_t position,
                               OutputMode outputMode)
    : modeIndex_(checkedModeIndex(modeIndex)),
      text_(text),
      textCharacters_(text),
      position_(position),
      outputMode_(outputMode) {}

RuleOutcome ExtractionRule::apply(std::u16string_view cellText, std::u16string& result) const {
  switch (modeIndex_) {
    case 0:
      return alphabetRule(cellText, result);
    case 1:
      return numbersRule(cellText, result);
    case 2:
      return alphanumericRule(cellText, result);
    case 3:
      return nonAlphanumericRule(cellText, result);
    case 4:
      return userCharactersRule(cellText, textCharacters_, result);
    case 5:
      return afterTextRule(cellText, text_, result);
    case 6:
      return beforeTextRule(cellText, text_, result);
    case 7:
      return firstXRule(cellText, position_, result);
    case 8:
      return lastXRule(cellText, position_, result);
    case 9:
      return afterPositionRule(cellText, position_, outputMode_, result);
    default:
      return beforePositionRule(cellText, position_, outputMode_, result);
  }
}

}  // namespace gt
