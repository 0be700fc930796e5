// Binary workbooks through the whole job: glyphtrawl-batch (numbers rule,
// separate file) over a 1,000,000-cell .xlsb (50,000 rows x 20 columns, the
// benchmark workbook's content saved by our own .xlsb writer) beside the same
// job over that content as .xlsx, taking turns. Prints the medians of the wall
// and processor times, the peak memory, the ratio against its goal, and
// whether the two results show the same cells.
//
//   xlsb_bench <scratch dir> [--rounds N]
//
// The workbooks are made in the scratch folder once.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchWorkbook.h"
#include "ChildRun.h"
#include "ResultCompare.h"
#include "RunFigures.h"
#include "spreadsheet/Spreadsheet.h"

namespace {

namespace fs = std::filesystem;
using gt::bench::RunFigures;

constexpr int kRows = 50000;
constexpr int kColumns = 20;
constexpr double kRatioGoal = 1.2;
constexpr double kPeakGoalMegabytes = 150;

gt::bench::ChildRun batch(const fs::path& outFolder, const std::string& input) {
  fs::remove_all(outFolder);
  fs::create_directories(outFolder);
  return gt::bench::runChild(
      {GLYPHTRAWL_BATCH_PATH, "--rule", "numbers", "--out-dir", outFolder.string(), input});
}

void printRun(const char* title, const RunFigures& figures) {
  std::printf("%-22s %s wall, %.3f s processor, %.1f MB peak\n", title, figures.wallText().c_str(),
              figures.cpu(), figures.highestPeak());
}

// Both workbooks are made in a child process of its own: a batch run forked
// from a process that had held a whole workbook would count that memory in
// its own peak (the high-water mark survives fork and exec).
void makeWorkbooks(const std::string& xlsx, const std::string& xlsb) {
  const pid_t child = fork();
  if (child == 0) {
    try {
      if (!fs::exists(xlsx)) gt::bench::writeBenchWorkbook(xlsx, kRows, kColumns);
      gt::sheet::Application app;
      if (!fs::exists(xlsb)) app.open(xlsx).saveAs(xlsb);
      _exit(0);
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "xlsb_bench: %s\n", failure.what());
      _exit(1);
    }
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the workbooks could not be made");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool roundsGiven = argc == 4 && std::string(argv[2]) == "--rounds";
  if (argc != 2 && !roundsGiven) {
    std::fprintf(stderr, "usage: %s <scratch dir> [--rounds N]\n", argv[0]);
    return 2;
  }
  const int rounds = roundsGiven ? std::max(1, std::atoi(argv[3])) : 5;
  const fs::path scratch = fs::path(argv[1]) / "xlsb-bench";
  fs::create_directories(scratch);
  try {
    const std::string xlsx = (scratch / "million.xlsx").string();
    const std::string xlsb = (scratch / "million.xlsb").string();
    makeWorkbooks(xlsx, xlsb);
    std::printf(
        "one workbook, %d cells: .xlsx %.1f MB (libxlsxwriter, shared strings), .xlsb "
        "%.1f MB (our writer)\n",
        kRows * kColumns, static_cast<double>(fs::file_size(xlsx)) / 1e6,
        static_cast<double>(fs::file_size(xlsb)) / 1e6);
    RunFigures xlsbRuns;
    RunFigures xlsxRuns;
    bool failed = false;
    for (int round = 0; round < rounds; ++round) {
      const auto binary = batch(scratch / "out-xlsb", xlsb);
      const auto open = batch(scratch / "out-xlsx", xlsx);
      failed = failed || binary.exitCode != 0 || open.exitCode != 0;
      xlsbRuns.add(binary);
      xlsxRuns.add(open);
    }
    std::printf("medians of %d rounds, taking turns\n", rounds);
    printRun("batch, .xlsb", xlsbRuns);
    printRun("batch, .xlsx", xlsxRuns);
    const double ratio = xlsbRuns.wall() / xlsxRuns.wall();
    std::printf("%-22s %7.2f wall, %.2f processor (goal <= %.1f: %s)\n", "ratio .xlsb / .xlsx",
                ratio, xlsbRuns.cpu() / xlsxRuns.cpu(), kRatioGoal,
                ratio <= kRatioGoal ? "met" : "NOT MET");
    std::printf("%-22s %6.1f MB (goal < %.0f MB: %s)\n", "peak of the .xlsb job",
                xlsbRuns.highestPeak(), kPeakGoalMegabytes,
                xlsbRuns.highestPeak() < kPeakGoalMegabytes ? "met" : "NOT MET");
    const std::vector<std::string> differences =
        gt::bench::workbookDifferences((scratch / "out-xlsx" / "million_Extracted.xlsx").string(),
                                       (scratch / "out-xlsb" / "million_Extracted.xlsb").string());
    std::printf("%-22s %s\n", "results .xlsb vs .xlsx",
                differences.empty() ? "the same cells" : "DIFFERENT:");
    for (const std::string& line : differences) std::printf("  %s\n", line.c_str());
    if (failed) std::printf("a run FAILED (exit status not 0)\n");
    return failed || !differences.empty() ? 1 : 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "xlsb_bench: %s\n", failure.what());
    return 1;
  }
}
