#include "IoFloor.h"

#include <sys/resource.h>
#include <xlsxwriter.h>

#include <chrono>
#include <stdexcept>

#include "ChildRun.h"

namespace gt::bench {
namespace {

double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

FloorPart unzipInput(const std::string& input) {
  const ChildRun run = runChild({"unzip", "-p", input});
  if (run.exitCode != 0) throw std::runtime_error("unzip cannot unpack " + input);
  return {run.seconds, run.cpuSeconds};
}

FloorPart writeShortTexts(const std::string& output, long cells) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double cpuStart = processorSeconds();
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
          processorSeconds() - cpuStart};
}

}  // namespace gt::bench
