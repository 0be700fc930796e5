#pragma once

// The benchmark workbook's content: short texts, integers, money,
// percentages and dates in turn along each row, the way a typical export
// looks (shared strings, number formats), from a fixed pseudo-random seed.

#include <string>

namespace gt::bench {

// Writes rows x columns cells into a new .xlsx at path with libxlsxwriter;
// throws std::runtime_error naming the file when writing fails.
// constantMemory writes texts inline, row by row, as large exports do.
void writeBenchWorkbook(const std::string& path, int rows, int columns, unsigned seed = 12345,
                        bool constantMemory = false);

}  // namespace gt::bench
