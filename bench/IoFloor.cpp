#include "IoFloor.h"

#include <xlsxwriter.h>

#include <chrono>
#include <stdexcept>

#include "ChildRun.h"
#include "ProcessorTime.h"

namespace gt::bench {

FloorPart unzipInput(const std::string& input) {
  const ChildRun run = runChild({"unzip", "-p", input});
  if (run.exitCode != 0) throw std::runtime_error("unzip cannot unpack " + input);
  return {run.seconds, run.cpuSeconds};
}

FloorPart writeShortTexts(const std::string& output, long cells) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double cpuStart = processorSeconds(RUSAGE_SELF);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(output.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Data");
  const lxw_col_t columns = 20;
  for (long i = 0; i < cells; ++i) {
    worksheet_write_string(sheet, static_cast<lxw_row_t>(i / columns),
                           static_cast<lxw_col_t>(i % columns), "item-x", nullptr);
  }
  if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + output);
  return {std::chrono::duration<double>(Clock::now() - start).count(),
          processorSeconds(RUSAGE_SELF) - cpuStart};
}

}  // namespace gt::bench
