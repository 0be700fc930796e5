// Feeds workbook files (OOXML, binary workbook or OpenDocument packages, or
// legacy files, by the extension the build gives as GLYPHTRAWL_FUZZ_EXTENSION)
// to the engine's open-by-content path and reads every cell's displayed
// text. Crashes, sanitizer findings and escaping exceptions other than
// gt::Failure are faults.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gt::fuzz::disableLibreOffice();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string file = gt::fuzz::fileFromInput(data, size, GLYPHTRAWL_FUZZ_EXTENSION);
  gt::fuzz::openAndReadEveryCell(gt::fuzz::writeInputFile(file, GLYPHTRAWL_FUZZ_EXTENSION));
  return 0;
}
