#include "core/ErrorNumbers.h"

#include <string>

#include "core/Failure.h"

namespace gt {

void raise(const ErrorKind& error) {
  throw Failure(std::string(error.description), error.number);
}

}  // namespace gt
