#include "BenchWorkbook.h"

#include <xlsxwriter.h>

#include <stdexcept>

namespace gt::bench {

void writeBenchWorkbook(const std::string& path, int rows, int columns, unsigned seed,
                        bool constantMemory) {
  lxw_workbook_options options{};
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (workbook == nullptr) throw std::runtime_error("cannot create " + path);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Data");
  lxw_format* money = workbook_add_format(workbook);
  format_set_num_format(money, "$#,##0.00");
  lxw_format* percent = workbook_add_format(workbook);
  format_set_num_format(percent, "0.00%");
  lxw_format* date = workbook_add_format(workbook);
  format_set_num_format(date, "yyyy-mm-dd");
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
    throw std::runtime_error("cannot write " + path + ": " + lxw_strerror(result));
  }
}

}  // namespace gt::bench
