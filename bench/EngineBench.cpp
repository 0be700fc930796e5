// Reads every cell's displayed text of a large workbook, writes a result
// per cell into a new workbook and saves it, and sets the time against two
// baselines: unpacking the input with unzip, and libxlsxwriter writing as
// many short strings in its constant-memory mode.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "IoFloor.h"
#include "ProcessorTime.h"
#include "spreadsheet/Spreadsheet.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

long peakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// The result of a cell: its text without the digits, as an extraction rule
// would make it.
void resultOf(const std::string& text, std::string& out) {
  out.clear();
  for (char c : text) {
    if (c < '0' || c > '9') out += c;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <input.xlsx> <scratch folder>\n", argv[0]);
    return 2;
  }
  const std::string input = argv[1];
  const std::string scratch = argv[2];
  try {
    gt::sheet::Application app;
    const double cpuAtStart = gt::bench::processorSeconds(RUSAGE_SELF);
    auto start = Clock::now();
    gt::sheet::Workbook& source = app.open(input);
    const double openSeconds = secondsSince(start);
    const double openCpu = gt::bench::processorSeconds(RUSAGE_SELF) - cpuAtStart;

    start = Clock::now();
    gt::sheet::Workbook& result = app.add();
    long cells = 0;
    std::string text;
    std::string output;
    std::vector<int32_t> columns;
    for (gt::sheet::Sheet* sheet : source.worksheets()) {
      gt::sheet::Sheet& target = result.addSheetBefore(1);
      const int32_t lastRow = sheet->lastRow();
      const int32_t lastColumn = sheet->lastColumn();
      for (int32_t row = 1; row <= lastRow; ++row) {
        for (int32_t column = 1; column <= lastColumn; ++column) {
          sheet->text(row, column, text);
          if (text.empty()) continue;
          resultOf(text, output);
          target.setValue(row, column, output);
          ++cells;
        }
      }
    }
    const double passSeconds = secondsSince(start);
    const double passCpu = gt::bench::processorSeconds(RUSAGE_SELF) - cpuAtStart - openCpu;

    start = Clock::now();
    result.saveAs(scratch + "/bench_result.xlsx");
    const double saveSeconds = secondsSince(start);
    const double ours = openSeconds + passSeconds + saveSeconds;
    const long oursPeak = peakRssMegabytes();
    const double oursCpu = gt::bench::processorSeconds(RUSAGE_SELF) - cpuAtStart;

    const gt::bench::FloorPart unzip = gt::bench::unzipInput(input);
    const gt::bench::FloorPart writer =
        gt::bench::writeShortTexts(scratch + "/bench_baseline.xlsx", cells);
    const double unzipSeconds = unzip.seconds;
    const double unzipCpu = unzip.cpuSeconds;
    const double writerSeconds = writer.seconds;
    const double writerCpu = writer.cpuSeconds;
    const double baseline = unzipSeconds + writerSeconds;

    std::printf("cells                 %ld\n", cells);
    std::printf("open                  %.3f s (processor %.3f s)\n", openSeconds, openCpu);
    std::printf("read texts + setValue %.3f s (processor %.3f s)\n", passSeconds, passCpu);
    std::printf("save                  %.3f s (processor %.3f s)\n", saveSeconds,
                oursCpu - openCpu - passCpu);
    std::printf("engine total          %.3f s  (%.0f cells/s)\n", ours, cells / ours);
    std::printf("baseline unzip -p     %.3f s\n", unzipSeconds);
    std::printf("baseline lxw write    %.3f s\n", writerSeconds);
    std::printf("baseline total        %.3f s\n", baseline);
    std::printf("ratio engine/baseline %.2f wall (goal <= 1.5)\n", ours / baseline);
    std::printf("processor time        engine %.3f s, baseline %.3f s (unzip %.3f + lxw %.3f)\n",
                oursCpu, unzipCpu + writerCpu, unzipCpu, writerCpu);
    std::printf("ratio engine/baseline %.2f processor time\n", oursCpu / (unzipCpu + writerCpu));
    std::printf("peak RSS (engine)     %ld MB (goal < 150)\n", oursPeak);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "failed: %s\n", failure.what());
    return 1;
  }
  return 0;
}
