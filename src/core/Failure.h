#pragma once

#include <stdexcept>
#include <string>

namespace gt {

// A failed operation: a description meant for the user, and a numeric code
// for the few callers that decide by it.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& description, long code = 0)
      : std::runtime_error(description), code_(code) {}

  long code() const noexcept { return code_; }

 private:
  long code_;
};

}  // namespace gt
