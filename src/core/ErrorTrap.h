#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "core/Failure.h"
#include "core/ReportSink.h"

namespace gt {

// The support contact that error reports name: a build setting, empty unless
// the build that ships the program sets one.
std::string_view supportAddress();

// Description, CR LF, locator, "at line " and the number; when there is a
// support contact, CR CR and the request to e-mail a screenshot to it.
std::string buildErrorReport(std::string_view description, std::string_view locator, int line,
                             std::string_view support = supportAddress());

// The error trap of a procedure that does work for the user. The procedure
// names its locator once and runs each numbered line through the trap: a
// failing line is reported and the procedure goes on with the next line.
// A failure inside a callee without a trap of its own surfaces here too, so
// the report names this procedure and this line.
class ErrorTrap {
 public:
  ErrorTrap(ReportSink& sink, std::string locator) : sink_(sink), locator_(std::move(locator)) {}

  // Runs the steps of one numbered line. True when they completed.
  template <class Steps>
  bool step(int line, Steps&& steps) {
    line_ = line;
    try {
      std::forward<Steps>(steps)();
      return true;
    } catch (const std::exception& failure) {
      report(failure.what());
      return false;
    }
  }

  // Evaluates the condition of a numbered line. A condition that fails to
  // evaluate counts as met, so the steps it guards run next.
  template <class Condition>
  bool test(int line, Condition&& condition) {
    line_ = line;
    try {
      return static_cast<bool>(std::forward<Condition>(condition)());
    } catch (const std::exception& failure) {
      report(failure.what());
      return true;
    }
  }

  // Reports a failure against the current line.
  void report(std::string_view description);

  int line() const { return line_; }
  const std::string& locator() const { return locator_; }

 private:
  ReportSink& sink_;
  std::string locator_;
  int line_ = 0;
};

}  // namespace gt
