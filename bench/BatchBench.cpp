// The whole job through the command line: glyphtrawl-batch runs the numbers
// rule over the 1,000,000-cell benchmark workbook into a separate result file.
// Prints wall time, cells per second and the program's peak memory, against
// the baselines of the engine benchmark: unpacking the input with unzip, and
// libxlsxwriter writing one short text per cell.
//
//   batch_bench <scratch dir>     (the workbook is made there once)

#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "IoFloor.h"
#include "ProcessorTime.h"
#include "spreadsheet/Spreadsheet.h"

namespace {

using gt::bench::ChildRun;
using gt::bench::processorSeconds;
using gt::bench::runChild;
using Clock = std::chrono::steady_clock;

constexpr long kCells = 1000000;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct ResultCell {
  lxw_row_t row;
  lxw_col_t column;
  std::string text;
};

// The cells of the saved result, to give libxlsxwriter the same output to
// write.
std::vector<ResultCell> resultCells(const std::string& path) {
  gt::sheet::Application application;
  const gt::sheet::Sheet& sheet = application.open(path).sheet(1);
  std::vector<ResultCell> cells;
  cells.reserve(static_cast<std::size_t>(kCells));
  std::vector<std::int32_t> columns;
  for (std::int32_t row = 1; row <= sheet.lastRow(); ++row) {
    sheet.usedColumns(row, columns);
    for (std::int32_t column : columns) {
      cells.push_back({static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1),
                       sheet.text(row, column)});
    }
  }
  return cells;
}

bool isPlainInteger(const std::string& text) {
  if (text.empty() || text.size() > 15 || (text[0] == '0' && text.size() > 1)) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// libxlsxwriter writing exactly the result cells (digit texts as numbers, as
// the saved result holds them): what writing this output costs at least.
double sameOutputWriter(const std::vector<ResultCell>& cells, const std::string& output) {
  const auto start = Clock::now();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(output.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Data");
  for (const ResultCell& cell : cells) {
    if (isPlainInteger(cell.text)) {
      worksheet_write_number(sheet, cell.row, cell.column, std::stod(cell.text), nullptr);
    } else {
      worksheet_write_string(sheet, cell.row, cell.column, cell.text.c_str(), nullptr);
    }
  }
  workbook_close(workbook);
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <scratch dir>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path scratch = argv[1];
  const fs::path outFolder = scratch / "batch-out";
  fs::create_directories(outFolder);
  const std::string input = (scratch / "bench_1m.xlsx").string();
  if (!fs::exists(input) && runChild({MAKE_BENCH_WORKBOOK_PATH, input}).exitCode != 0) {
    std::fprintf(stderr, "cannot make %s\n", input.c_str());
    return 1;
  }

  const ChildRun batch = runChild(
      {GLYPHTRAWL_BATCH_PATH, "--rule", "numbers", "--out-dir", outFolder.string(), input});
  if (batch.exitCode != 0) {
    std::fprintf(stderr, "glyphtrawl-batch ended with %d\n", batch.exitCode);
    return 1;
  }
  const gt::bench::FloorPart unzip = gt::bench::unzipInput(input);
  const gt::bench::FloorPart writer =
      gt::bench::writeShortTexts((scratch / "bench_baseline.xlsx").string(), kCells);
  const double unzipSeconds = unzip.seconds;
  const double unzipCpu = unzip.cpuSeconds;
  const double writerSeconds = writer.seconds;
  const double writerCpu = writer.cpuSeconds;
  const double baseline = unzipSeconds + writerSeconds;
  const std::vector<ResultCell> cells =
      resultCells((outFolder / "bench_1m_Extracted.xlsx").string());
  const double sameCpuStart = processorSeconds(RUSAGE_SELF);
  const double sameSeconds = sameOutputWriter(cells, (scratch / "bench_same_output.xlsx").string());
  const double sameCpu = processorSeconds(RUSAGE_SELF) - sameCpuStart;

  std::printf("glyphtrawl-batch --rule numbers --out-dir, %ld cells\n", kCells);
  std::printf("wall time             %.3f s\n", batch.seconds);
  std::printf("processor time        %.3f s\n", batch.cpuSeconds);
  std::printf("cells per second      %.0f\n", static_cast<double>(kCells) / batch.seconds);
  std::printf("peak memory           %.1f MB (goal < 150)\n", batch.peakKilobytes / 1024.0);
  std::printf("baseline unzip -p     %.3f s\n", unzipSeconds);
  std::printf("baseline lxw write    %.3f s\n", writerSeconds);
  std::printf("baseline total        %.3f s\n", baseline);
  std::printf("ratio batch/baseline  %.2f wall (goal <= 1.5)\n", batch.seconds / baseline);
  // On a machine shared with other work the wall times drift; processor time
  // compares the work itself.
  std::printf(
      "processor time        batch %.3f s, baseline %.3f s (unzip %.3f + lxw %.3f), ratio %.2f\n",
      batch.cpuSeconds, unzipCpu + writerCpu, unzipCpu, writerCpu,
      batch.cpuSeconds / (unzipCpu + writerCpu));
  // The result of the numbers rule is mostly distinct numbers, which packs far
  // less well than one short text repeated; the same output written by
  // libxlsxwriter itself shows how much of the time is the output's own.
  std::printf("lxw writing this output %.3f s (processor %.3f s), %zu cells\n", sameSeconds,
              sameCpu, cells.size());
  std::printf("processor time        batch %.3f s, unzip + this output %.3f s, ratio %.2f\n",
              batch.cpuSeconds, unzipCpu + sameCpu, batch.cpuSeconds / (unzipCpu + sameCpu));
  return 0;
}
