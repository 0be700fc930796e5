#pragma once

// How much a binary workbook may hold before it is refused: a few bytes of a
// record stream can name a huge record or one shared string many times over,
// so the work is capped like the other readers' (at sizes no real workbook
// reaches). The zip layer caps how much each part unpacks to.

#include <cstddef>
#include <cstdint>

namespace gt::sheet {

struct XlsbLimits {
  // One record's body; the format's own size field stops at 256 MiB.
  std::size_t recordBytes = std::size_t{32} << 20;
  // Records read, over every part.
  int64_t records = 200'000'000;
  // Cells handed to the workbook.
  int64_t cells = 100'000'000;
  // Characters of one text (a cell holds at most 32,767).
  uint32_t stringCharacters = 32767;
  // Items of the shared string table, and the bytes of their text in UTF-8.
  int64_t sharedStrings = 20'000'000;
  int64_t sharedStringBytes = int64_t{512} << 20;
  // Bytes of text copied into cells: one shared string may be named by every
  // cell of a sheet.
  int64_t cellTextBytes = int64_t{1} << 30;
  // Sheets of the workbook, cell formats of the styles part.
  std::size_t sheets = 65535;
  std::size_t cellFormats = 1'000'000;
};

}  // namespace gt::sheet
