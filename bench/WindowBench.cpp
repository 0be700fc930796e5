// The window's job against the batch command on the same work: the real main
// window (offscreen, scripted dialogs, settings in a temporary folder) runs
// the numbers rule over the 1,000,000-cell benchmark workbook into a separate
// result in a folder, timed from the click on "Start Extracting" to the
// "Done." box; glyphtrawl-batch does the same as a child process. The two
// take turns, each pair in the other order than the one before, after one
// uncounted run of each. Prints every run, both medians and their ratio, and
// checks that both results show the same cells.
//
//   window_bench <scratch dir> [pairs]     (5 pairs unless told; the workbook
//                                           is made in the scratch folder once)

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "ResultCompare.h"
#include "WindowJobRun.h"

namespace {

namespace fs = std::filesystem;
using gt::bench::ChildRun;
using gt::bench::WindowRun;

constexpr int kDefaultPairs = 5;
constexpr const char* kResultName = "bench_1m_Extracted.xlsx";

struct Figures {
  std::vector<double> seconds;
  std::vector<double> cpuSeconds;
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each job starts with no earlier result to replace: the window's would go to
// the trash, which is not the work being compared.
void removeEarlierResult(const fs::path& folder) {
  std::error_code ignored;
  fs::remove(folder / kResultName, ignored);
}

class Bench {
 public:
  Bench(std::string input, fs::path windowOut, fs::path batchOut)
      : input_(std::move(input)),
        windowOut_(std::move(windowOut)),
        batchOut_(std::move(batchOut)) {}

  bool runWindow(bool counted) {
    removeEarlierResult(windowOut_);
    const WindowRun run = gt::bench::runWindowJob(input_, windowOut_.string());
    if (!run.problem.empty()) {
      std::fprintf(stderr, "the window's job failed: %s\n", run.problem.c_str());
      return false;
    }
    std::printf(
        "window  %.3f s  processor %.3f s (window thread %.3f s)  events waited %.0f ms%s\n",
        run.seconds, run.cpuSeconds, run.windowThreadCpuSeconds, run.longestEventWaitMs,
        counted ? "" : "  (not counted)");
    if (!counted) return true;
    window_.seconds.push_back(run.seconds);
    window_.cpuSeconds.push_back(run.cpuSeconds);
    windowThreadCpu_.push_back(run.windowThreadCpuSeconds);
    longestEventWaitMs_ = std::max(longestEventWaitMs_, run.longestEventWaitMs);
    return true;
  }

  bool runBatch(bool counted) {
    removeEarlierResult(batchOut_);
    const ChildRun run = gt::bench::runChild(
        {GLYPHTRAWL_BATCH_PATH, "--rule", "numbers", "--out-dir", batchOut_.string(), input_});
    if (run.exitCode != 0) {
      std::fprintf(stderr, "glyphtrawl-batch ended with %d\n", run.exitCode);
      return false;
    }
    std::printf("batch   %.3f s  processor %.3f s%s\n", run.seconds, run.cpuSeconds,
                counted ? "" : "  (not counted)");
    if (!counted) return true;
    batch_.seconds.push_back(run.seconds);
    batch_.cpuSeconds.push_back(run.cpuSeconds);
    return true;
  }

  void printFigures() const {
    const double window = median(window_.seconds);
    const double batch = median(batch_.seconds);
    const double windowCpu = median(window_.cpuSeconds);
    const double batchCpu = median(batch_.cpuSeconds);
    std::printf("\nmedians of %zu runs each\n", window_.seconds.size());
    std::printf("window's job          %.3f s (processor %.3f s, window thread %.3f s)\n", window,
                windowCpu, median(windowThreadCpu_));
    std::printf("glyphtrawl-batch      %.3f s (processor %.3f s)\n", batch, batchCpu);
    std::printf("ratio window/batch    %.2f wall (goal <= 1.10), %.2f processor\n", window / batch,
                windowCpu / batchCpu);
    std::printf("longest wait of the window's events %.0f ms\n", longestEventWaitMs_);
  }

  // Both jobs did the same work: their results show the same cells.
  bool sameResults() const {
    const std::vector<std::string> differences = gt::bench::workbookDifferences(
        (batchOut_ / kResultName).string(), (windowOut_ / kResultName).string());
    for (const std::string& difference : differences) {
      std::fprintf(stderr, "results differ: %s\n", difference.c_str());
    }
    if (differences.empty()) std::printf("the window's and the batch command's results agree\n");
    return differences.empty();
  }

 private:
  std::string input_;
  fs::path windowOut_;
  fs::path batchOut_;
  Figures window_;
  Figures batch_;
  std::vector<double> windowThreadCpu_;
  double longestEventWaitMs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <scratch dir> [pairs]\n", argv[0]);
    return 2;
  }
  const int pairs = argc == 3 ? std::atoi(argv[2]) : kDefaultPairs;
  if (pairs < 1) {
    std::fprintf(stderr, "pairs must be at least 1\n");
    return 2;
  }
  // Each run's line shows as it ends, in order with what the children print.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  const fs::path scratch = argv[1];
  const fs::path windowOut = scratch / "window-out";
  const fs::path batchOut = scratch / "batch-out";
  fs::create_directories(windowOut);
  fs::create_directories(batchOut);
  const std::string input = (scratch / "bench_1m.xlsx").string();
  if (!fs::exists(input) && gt::bench::runChild({MAKE_BENCH_WORKBOOK_PATH, input}).exitCode != 0) {
    std::fprintf(stderr, "cannot make %s\n", input.c_str());
    return 1;
  }

  Bench bench(input, windowOut, batchOut);
  std::printf("numbers rule, separate file into a folder, 1,000,000 cells\n");
  if (!bench.runWindow(false) || !bench.runBatch(false)) return 1;
  for (int pair = 0; pair < pairs; ++pair) {
    const bool windowFirst = pair % 2 == 0;
    const bool ran = windowFirst ? bench.runWindow(true) && bench.runBatch(true)
                                 : bench.runBatch(true) && bench.runWindow(true);
    if (!ran) return 1;
  }
  bench.printFigures();
  return bench.sameResults() ? 0 : 1;
}
