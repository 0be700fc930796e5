// Feeds zip packages (OOXML or OpenDocument, by the extension the build gives
// as GLYPHTRAWL_FUZZ_EXTENSION) to the engine's open-by-content path and reads
// every cell's displayed text. Crashes, sanitizer findings and escaping
// exceptions other than gt::Failure are faults.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gt::fuzz::disableLibreOffice();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string package = gt::fuzz::packageFromInput(data, size);
  gt::fuzz::openAndReadEveryCell(gt::fuzz::writeInputFile(package, GLYPHTRAWL_FUZZ_EXTENSION));
  return 0;
}
