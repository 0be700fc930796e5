#include "extract/Rules.h"

#include <cstddef>
#include <string>

#include "core/Failure.h"

namespace gt {
namespace {

// The error number that text operations raise for an argument they cannot take.
constexpr long kInvalidProcedureCall = 5;

std::size_t length(std::u16string_view text) {
  return text.size();
}

// A negative count can only come from a caller other than the job driver; it
// fails the way the text operations fail, rather than wrapping to a huge size.
void requireNonNegativeCount(std::int16_t x) {
  if (x < 0) {
    throw Failure("Invalid procedure call or argument: count " + std::to_string(x) + " is negative",
                  kInvalidProcedureCall);
  }
}

void requireFirstPositionOrLater(std::int16_t x) {
  if (x < 1) {
    throw Failure("Invalid procedure call or argument: position " + std::to_string(x) +
                      " is before the first character",
                  kInvalidProcedureCall);
  }
}

bool longEnoughForPosition(std::u16string_view text, std::int16_t x, OutputMode mode) {
  if (x < 0) {
    return true;  // every text is long enough; the cut then refuses the position
  }
  const auto position = static_cast<std::size_t>(x);
  return mode == OutputMode::SeparateFiles ? length(text) >= position : length(text) > position;
}

RuleOutcome setResult(std::u16string_view part, std::u16string& result) {
  result.assign(part);
  return RuleOutcome::Result;
}

RuleOutcome noResult(std::u16string& result) {
  result.clear();
  return RuleOutcome::NoResult;
}

}  // namespace

void filterCharacters(std::u16string_view text, const CharacterSet& set, bool keep,
                      std::u16string& result) {
  // Sized once for the worst case and trimmed after: no growth per unit.
  result.resize(text.size());
  std::size_t kept = 0;
  for (char16_t unit : text) {
    result[kept] = unit;
    kept += set.contains(unit) == keep ? 1 : 0;
  }
  result.resize(kept);
}

std::u16string filterCharacters(std::u16string_view text, std::u16string_view set, bool keep) {
  std::u16string result;
  filterCharacters(text, CharacterSet(set), keep, result);
  return result;
}

RuleOutcome alphabetRule(std::u16string_view text, std::u16string& result) {
  filterCharacters(text, lettersSet(), true, result);
  return RuleOutcome::Result;
}

RuleOutcome numbersRule(std::u16string_view text, std::u16string& result) {
  filterCharacters(text, digitsSet(), true, result);
  return RuleOutcome::Result;
}

RuleOutcome alphanumericRule(std::u16string_view text, std::u16string& result) {
  filterCharacters(text, lettersAndDigitsSet(), true, result);
  return RuleOutcome::Result;
}

RuleOutcome nonAlphanumericRule(std::u16string_view text, std::u16string& result) {
  filterCharacters(text, alphanumericsAndBlanksSet(), false, result);
  return RuleOutcome::Result;
}

RuleOutcome userCharactersRule(std::u16string_view text, const CharacterSet& userCharacters,
                               std::u16string& result) {
  filterCharacters(text, userCharacters, true, result);
  return RuleOutcome::Result;
}

RuleOutcome afterTextRule(std::u16string_view text, std::u16string_view s, std::u16string& result) {
  const std::size_t found = text.find(s);
  if (found == std::u16string_view::npos) {
    return noResult(result);
  }
  return setResult(text.substr(found + s.size()), result);
}

RuleOutcome beforeTextRule(std::u16string_view text, std::u16string_view s,
                           std::u16string& result) {
  const std::size_t found = text.find(s);
  if (found == std::u16string_view::npos) {
    return noResult(result);
  }
  return setResult(text.substr(0, found), result);
}

RuleOutcome firstXRule(std::u16string_view text, std::int16_t x, std::u16string& result) {
  requireNonNegativeCount(x);
  const auto count = static_cast<std::size_t>(x);
  if (length(text) <= count) {
    return noResult(result);
  }
  return setResult(text.substr(0, count), result);
}

RuleOutcome lastXRule(std::u16string_view text, std::int16_t x, std::u16string& result) {
  requireNonNegativeCount(x);
  const auto count = static_cast<std::size_t>(x);
  if (length(text) <= count) {
    return noResult(result);
  }
  return setResult(text.substr(length(text) - count), result);
}

RuleOutcome afterPositionRule(std::u16string_view text, std::int16_t x, OutputMode mode,
                              std::u16string& result) {
  if (!longEnoughForPosition(text, x, mode)) {
    return noResult(result);
  }
  // The length test comes first, as the text operation only runs once it passed.
  requireFirstPositionOrLater(x);
  return setResult(text.substr(static_cast<std::size_t>(x) - 1), result);
}

RuleOutcome beforePositionRule(std::u16string_view text, std::int16_t x, OutputMode mode,
                               std::u16string& result) {
  requireNonNegativeCount(x);
  if (!longEnoughForPosition(text, x, mode)) {
    return noResult(result);
  }
  return setResult(text.substr(0, static_cast<std::size_t>(x)), result);
}

}  // namespace gt
