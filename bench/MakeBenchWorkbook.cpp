// Writes the benchmark workbook: 50,000 rows x 20 columns (or the rows and
// columns given) of short texts, integers, money and percentages, and
// dates, the way a typical export looks (shared strings, number formats).
// An .xls file holds at most 65,536 rows and 256 columns: 62,500 x 16 makes
// the same million cells in a shape that fits.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "BenchWorkbook.h"

int main(int argc, char** argv) {
  // An option is never taken for the path of the workbook to write.
  if ((argc != 2 && argc != 4) || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s <out.xlsx> [rows columns]\n", argv[0]);
    return 2;
  }
  const int rows = argc == 4 ? std::atoi(argv[2]) : 50000;
  const int columns = argc == 4 ? std::atoi(argv[3]) : 20;
  if (rows <= 0 || columns <= 0 || columns > 16384 || rows > 1048576) {
    std::fprintf(stderr, "rows and columns must fit a sheet\n");
    return 2;
  }
  try {
    gt::bench::writeBenchWorkbook(argv[1], rows, columns);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "writing failed: %s\n", failure.what());
    return 1;
  }
  std::printf("wrote %d cells to %s\n", rows * columns, argv[1]);
  return 0;
}
