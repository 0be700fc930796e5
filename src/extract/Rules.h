#pragma once

// The eleven extraction rules as pure functions over UTF-16 text. Lengths and
// positions count code units, positions are 1-based, and characters compare
// by exact unit equality (no case folding, no normalisation).
//
// Each rule writes into a buffer the caller owns and reuses from cell to cell,
// and says whether there is a result at all: an empty result is a result (the
// result cell is emptied), while no result leaves the result cell untouched.
// On no result the buffer is left empty.

#include <cstdint>
#include <string>
#include <string_view>

#include "extract/CharacterSet.h"

namespace gt {

enum class RuleOutcome { NoResult, Result };

// Where results go; the after-position and before-position rules test the
// text's length differently in the two modes.
enum class OutputMode { SeparateFiles, CombinedFile };

// Appends to result (after clearing it) the units of text that are in set when
// keep is true, or those that are not when keep is false, in their order.
void filterCharacters(std::u16string_view text, const CharacterSet& set, bool keep,
                      std::u16string& result);
std::u16string filterCharacters(std::u16string_view text, std::u16string_view set, bool keep);

RuleOutcome alphabetRule(std::u16string_view text, std::u16string& result);
RuleOutcome numbersRule(std::u16string_view text, std::u16string& result);
RuleOutcome alphanumericRule(std::u16string_view text, std::u16string& result);
RuleOutcome nonAlphanumericRule(std::u16string_view text, std::u16string& result);
RuleOutcome userCharactersRule(std::u16string_view text, const CharacterSet& userCharacters,
                               std::u16string& result);

// The text after / before the leftmost occurrence of s; no result when s does
// not occur.
RuleOutcome afterTextRule(std::u16string_view text, std::u16string_view s, std::u16string& result);
RuleOutcome beforeTextRule(std::u16string_view text, std::u16string_view s, std::u16string& result);

// The first / last x units, only when the text is longer than x.
RuleOutcome firstXRule(std::u16string_view text, std::int16_t x, std::u16string& result);
RuleOutcome lastXRule(std::u16string_view text, std::int16_t x, std::u16string& result);

// The text from position x to its end / from position 1 to x, both including
// position x. Separate files: a result when the text has at least x units;
// combined file: only when it has more than x.
// afterPositionRule throws gt::Failure for x below 1, as a text operation given
// a starting position before the first character fails.
RuleOutcome afterPositionRule(std::u16string_view text, std::int16_t x, OutputMode mode,
                              std::u16string& result);
RuleOutcome beforePositionRule(std::u16string_view text, std::int16_t x, OutputMode mode,
                               std::u16string& result);

}  // namespace gt
