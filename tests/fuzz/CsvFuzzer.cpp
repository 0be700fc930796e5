// Feeds text files named .csv to the engine and reads every cell's
// displayed text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gt::fuzz::disableLibreOffice();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  gt::fuzz::openAndReadEveryCell(gt::fuzz::writeInputFile(bytes, "csv"));
  return 0;
}
