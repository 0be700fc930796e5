#include "job/EngineChecks.h"

#include <exception>

#include "core/ApplicationTitle.h"

namespace gt {

std::optional<std::string> engineStartFailure(sheet::ApplicationFactory& factory) {
  try {
    if (factory.create() != nullptr) return std::nullopt;
    return std::string("the engine gave no application");
  } catch (const std::exception& failure) {
    return std::string(failure.what());
  }
}

std::string engineStartFailureMessage(const std::string& reason) {
  return "The spreadsheet engine could not start: " + reason;
}

bool engineStartsAtStartUp(sheet::ApplicationFactory& factory, Dialogs& dialogs) {
  const std::optional<std::string> reason = engineStartFailure(factory);
  if (!reason) return true;
  dialogs.messageBox("Error 842001. " + engineStartFailureMessage(*reason) +
                         "\r\n\r\n"
                         "Please make sure the temporary folder can be written and try again.",
                     Buttons::Ok, Icon::None, applicationTitle());
  return false;
}

}  // namespace gt
