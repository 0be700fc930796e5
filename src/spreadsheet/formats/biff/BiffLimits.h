#pragma once

// How much a legacy workbook may hold before it is refused: a few bytes of a
// record stream can name a huge shared string many times over or send the
// reader back over the same sheet, so the work is capped like the other
// readers' (at sizes no real workbook reaches).

#include <cstddef>
#include <cstdint>

namespace gt::sheet {

struct BiffLimits {
  // The workbook stream as a whole (the format's own offsets stop at 4 GiB).
  std::size_t streamBytes = std::size_t{1} << 30;
  // Records read, counting every record of every sheet once per visit.
  int64_t records = 200'000'000;
  // Cells handed to the workbook (a BIFF8 sheet holds at most 16,777,216).
  int64_t cells = 100'000'000;
  // Bytes of text of the shared string table, in UTF-8.
  int64_t sharedStringBytes = int64_t{512} << 20;
  // Bytes of text copied into cells: one shared string may be named by
  // every cell of a sheet.
  int64_t cellTextBytes = int64_t{1} << 30;
};

}  // namespace gt::sheet
