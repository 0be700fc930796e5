#pragma once

// The descriptions of a file that cannot be opened: the file's name, then the
// reason.

#include <string>

#include "core/Failure.h"

namespace gt::sheet {

[[noreturn]] inline void failOpen(const std::string& fileName, const std::string& reason) {
  throw Failure("Cannot open '" + fileName + "': " + reason);
}

[[noreturn]] inline void failDamaged(const std::string& fileName, const std::string& detail) {
  failOpen(fileName, "the file is damaged (" + detail + ")");
}

}  // namespace gt::sheet
