#include "core/ErrorTrap.h"

#include "core/BuildConfig.h"

namespace gt {

std::string_view supportAddress() {
  return kSupportAddress;
}

std::string buildErrorReport(std::string_view description, std::string_view locator, int line,
                             std::string_view support) {
  std::string message;
  message.reserve(description.size() + locator.size() + 96);
  message.append(description);
  message.append("\r\n");
  message.append(locator);
  message.append("at line ");
  message.append(std::to_string(line));
  // An address nobody reads would only send the user's screenshot nowhere.
  if (support.empty()) return message;
  message.append("\r\r");
  message.append("Please email screenshot of this message to ");
  message.append(support);
  return message;
}

void ErrorTrap::report(std::string_view description) {
  sink_.showReport(buildErrorReport(description, locator_, line_));
}

}  // namespace gt
