#pragma once

// The I/O floor of a job: what reading its input and writing a result of its
// size cost at least. unzip -p unpacks every part of the input workbook;
// libxlsxwriter, in its constant-memory mode, writes one short text per cell
// of the result.

#include <string>

namespace gt::bench {

struct FloorPart {
  double seconds = 0;
  double cpuSeconds = 0;
};

// Throws when unzip cannot unpack the input.
FloorPart unzipInput(const std::string& input);

FloorPart writeShortTexts(const std::string& output, long cells);

}  // namespace gt::bench
