#pragma once

// An environment variable set (or unset) for one test; the old value comes
// back when the test ends, so that no test changes another's surroundings.

#include <optional>
#include <string>

namespace gt::test {

class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace gt::test
