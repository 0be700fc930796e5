#pragma once

// The eleven extraction rules, in the order of the window's rule list.

#include <cstdint>
#include <optional>

namespace gt {

enum class Rule : std::uint8_t {
  Alphabet,
  Numbers,
  Alphanumeric,
  NonAlphanumeric,
  UserCharacters,  // the typed characters
  AfterText,       // after the first occurrence of a typed text
  BeforeText,      // before it
  FirstX,          // the first x characters
  LastX,           // the last x characters
  AfterPosition,   // from position x on
  BeforePosition,  // up to position x
};

inline constexpr int kRuleCount = 11;

// The rule at a 0-based position of the rule list; nothing outside 0..10.
constexpr std::optional<Rule> ruleAt(int index) {
  if (index < 0 || index >= kRuleCount) return std::nullopt;
  return static_cast<Rule>(index);
}

constexpr int indexOf(Rule rule) {
  return static_cast<int>(rule);
}

}  // namespace gt
