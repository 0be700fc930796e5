// Writes the benchmark workbook: 50,000 rows x 20 columns (or the rows and
// columns given) of short texts, integers, money and percentages, and
// dates, the way a typical export looks (shared strings, number formats).
// An .xls file holds at most 65,536 rows and 256 columns: 62,500 x 16 makes
// the same million cells in a shape that fits.

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s <out.xlsx> [rows columns]\n", argv[0]);
    return 2;
  }
  const int rows = argc == 4 ? std::atoi(argv[2]) : 50000;
  const int columns = argc == 4 ? std::atoi(argv[3]) : 20;
  if (rows <= 0 || columns <= 0 || columns > 16384 || rows > 1048576) {
    std::fprintf(stderr, "rows and columns must fit a sheet\n");
    return 2;
  }
  lxw_workbook* workbook = workbook_new(argv[1]);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Data");
  lxw_format* money = workbook_add_format(workbook);
  format_set_num_format(money, "$#,##0.00");
  lxw_format* percent = workbook_add_format(workbook);
  format_set_num_format(percent, "0.00%");
  lxw_format* date = workbook_add_format(workbook);
  format_set_num_format(date, "yyyy-mm-dd");
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFFFF;
  };
  for (lxw_row_t row = 0; row < static_cast<lxw_row_t>(rows); ++row) {
    for (lxw_col_t column = 0; column < static_cast<lxw_col_t>(columns); ++column) {
      switch (column % 5) {
        case 0: {
          const std::string text = "item-" + std::to_string(next() % 5000) + "-x";
          worksheet_write_string(sheet, row, column, text.c_str(), nullptr);
          break;
        }
        case 1:
          worksheet_write_number(sheet, row, column, next() % 100000, nullptr);
          break;
        case 2:
          worksheet_write_number(sheet, row, column, (next() % 10000000) / 100.0, money);
          break;
        case 3:
          worksheet_write_number(sheet, row, column, (next() % 10000) / 10000.0, percent);
          break;
        default:
          worksheet_write_number(sheet, row, column, 36526 + next() % 9000, date);
          break;
      }
    }
  }
  const lxw_error result = workbook_close(workbook);
  if (result != LXW_NO_ERROR) {
    std::fprintf(stderr, "writing failed: %s\n", lxw_strerror(result));
    return 1;
  }
  std::printf("wrote %d cells to %s\n", rows * columns, argv[1]);
  return 0;
}
