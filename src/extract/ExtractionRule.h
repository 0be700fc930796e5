#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "extract/CharacterSet.h"
#include "extract/Rule.h"
#include "extract/Rules.h"

namespace gt {

// One rule with its job-wide parameter, ready to be applied to every cell of
// a job. The typed text's character set is built once here, not per cell.
class ExtractionRule {
 public:
  // text is used by the rules of parameter kind Text, position by those of
  // kind Position; the other is ignored.
  ExtractionRule(Rule rule, std::u16string_view text, std::int16_t position, OutputMode outputMode);

  // Applies the rule to one cell's displayed text. May throw gt::Failure (the
  // after-position rule with a position below 1).
  RuleOutcome apply(std::u16string_view cellText, std::u16string& result) const;

  Rule rule() const { return rule_; }

 private:
  Rule rule_;
  std::u16string text_;
  CharacterSet textCharacters_;
  std::int16_t position_;
  OutputMode outputMode_;
};

}  // namespace gt
