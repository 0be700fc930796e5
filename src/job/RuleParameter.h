#pragma once

// The parameter of the rules that take one: a typed text (rules 4 to 6) or a
// count or position x (rules 7 to 10). An answer is checked before a job
// touches any file, so an answer that cannot work ends the job instead of
// failing every cell or saving empty results.

#include <optional>
#include <string>
#include <string_view>

#include "extract/WorksheetPass.h"

namespace gt {

// The prompt of a rule that takes a parameter; empty for the others.
std::string_view parameterPrompt(int ruleIndex);

// The message that says what is allowed when answer cannot be the rule's
// parameter ("Enter a whole number from 1 to 32767."); nothing when it can.
std::optional<std::string> unusableAnswer(int ruleIndex, std::string_view answer);

// The parameter an answer gives; call it only for an answer that is usable.
RuleParameter parameterFromAnswer(int ruleIndex, std::string_view answer);

}  // namespace gt
