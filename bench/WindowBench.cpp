// The window's job against the batch command on the same work: the real main
// window (offscreen, scripted dialogs, settings in a temporary folder) runs
// the numbers rule into separate results in a folder, timed from the click on
// "Start Extracting" to the "Done." box; glyphtrawl-batch does the same as a
// child process. The two take turns, each pair in the other order than the
// one before, after one uncounted run of each. Prints every run, both medians
// and their ratio, and checks that both saved the same results.
//
// First the 1,000,000-cell benchmark workbook (the goal: the window at most
// 1.1 times the batch command), then 400 workbooks of 500 cells, where what
// the window shows for each file weighs more than for one large one.
//
//   window_bench <scratch dir> [pairs]     (5 pairs unless told; the
//                                           workbooks are made there once)

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ChildRun.h"
#include "ResultCompare.h"
#include "WindowJobRun.h"

namespace {

namespace fs = std::filesystem;
using gt::bench::ChildRun;
using gt::bench::WindowRun;

constexpr int kDefaultPairs = 5;
constexpr int kSmallFiles = 400;
constexpr const char* kSmallRows = "50";
constexpr const char* kSmallColumns = "10";

struct Workload {
  std::string title;
  std::vector<std::string> inputs;
  fs::path windowOut;
  fs::path batchOut;
};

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
void emptyFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
}

bool makeWorkbook(const fs::path& path, std::vector<std::string> shape = {}) {
  if (fs::exists(path)) return true;
  std::vector<std::string> arguments = {MAKE_BENCH_WORKBOOK_PATH, path.string()};
  arguments.insert(arguments.end(), shape.begin(), shape.end());
  if (gt::bench::runChild(arguments).exitCode == 0) return true;
  std::fprintf(stderr, "cannot make %s\n", path.string().c_str());
  return false;
}

class Bench {
 public:
  explicit Bench(Workload workload) : workload_(std::move(workload)) {}

  // One uncounted run of each, then the pairs; false when a job failed.
  bool run(int pairs) {
    std::printf("\n%s\n", workload_.title.c_str());
    if (!runWindow(false) || !runBatch(false)) return false;
    for (int pair = 0; pair < pairs; ++pair) {
      const bool windowFirst = pair % 2 == 0;
      const bool ran =
          windowFirst ? runWindow(true) && runBatch(true) : runBatch(true) && runWindow(true);
      if (!ran) return false;
    }
    return true;
  }

  void printFigures(bool withGoal) const {
    const double window = median(window_.seconds);
    const double batch = median(batch_.seconds);
    const double windowCpu = median(window_.cpuSeconds);
    const double batchCpu = median(batch_.cpuSeconds);
    std::printf("medians of %zu runs each\n", window_.seconds.size());
    std::printf("window's job          %.3f s (processor %.3f s, window thread %.3f s)\n", window,
                windowCpu, median(windowThreadCpu_));
    std::printf("glyphtrawl-batch      %.3f s (processor %.3f s)\n", batch, batchCpu);
    std::printf("ratio window/batch    %.2f wall%s, %.2f processor\n", window / batch,
                withGoal ? " (goal <= 1.10)" : "", windowCpu / batchCpu);
    std::printf("longest wait of the window's events %.0f ms\n", longestEventWaitMs_);
  }

  // Both jobs did the same work: they saved the same results.
  bool sameResults() const {
    const std::vector<std::string> differences =
        gt::bench::folderDifferences(workload_.batchOut.string(), workload_.windowOut.string());
    for (const std::string& difference : differences) {
      std::fprintf(stderr, "results differ: %s\n", difference.c_str());
    }
    if (differences.empty()) std::printf("the window's and the batch command's results agree\n");
    return differences.empty();
  }

 private:
  bool runWindow(bool counted) {
    emptyFolder(workload_.windowOut);
    const WindowRun run = gt::bench::runWindowJob(workload_.inputs, workload_.windowOut.string());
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
    emptyFolder(workload_.batchOut);
    std::vector<std::string> arguments = {GLYPHTRAWL_BATCH_PATH, "--rule", "numbers", "--out-dir",
                                          workload_.batchOut.string()};
    arguments.insert(arguments.end(), workload_.inputs.begin(), workload_.inputs.end());
    // Its progress lines go to a file, shown only when it fails.
    const std::string errors = (workload_.batchOut.parent_path() / "batch-stderr.txt").string();
    const ChildRun run = gt::bench::runChild(arguments, errors);
    if (run.exitCode != 0) {
      std::ifstream said(errors);
      const std::string text{std::istreambuf_iterator<char>(said), {}};
      std::fprintf(stderr, "glyphtrawl-batch ended with %d:\n%s", run.exitCode, text.c_str());
      return false;
    }
    std::printf("batch   %.3f s  processor %.3f s%s\n", run.seconds, run.cpuSeconds,
                counted ? "" : "  (not counted)");
    if (!counted) return true;
    batch_.seconds.push_back(run.seconds);
    batch_.cpuSeconds.push_back(run.cpuSeconds);
    return true;
  }

  Workload workload_;
  Figures window_;
  Figures batch_;
  std::vector<double> windowThreadCpu_;
  double longestEventWaitMs_ = 0;
};

// The 1,000,000-cell workbook, made in the scratch folder once.
std::optional<Workload> oneLargeWorkbook(const fs::path& scratch) {
  const fs::path input = scratch / "bench_1m.xlsx";
  if (!makeWorkbook(input)) return std::nullopt;
  return Workload{"numbers rule, separate file into a folder, one workbook of 1,000,000 cells",
                  {input.string()},
                  scratch / "window-out",
                  scratch / "batch-out"};
}

// Copies of one small workbook under names in list order, made once.
std::optional<Workload> manySmallWorkbooks(const fs::path& scratch) {
  const fs::path folder = scratch / "small";
  fs::create_directories(folder);
  const fs::path first = folder / "small000.xlsx";
  if (!makeWorkbook(first, {kSmallRows, kSmallColumns})) return std::nullopt;
  Workload workload{"numbers rule, separate files into a folder, " + std::to_string(kSmallFiles) +
                        " workbooks of 500 cells",
                    {},
                    scratch / "window-out-small",
                    scratch / "batch-out-small"};
  for (int file = 0; file < kSmallFiles; ++file) {
    char name[32];
    std::snprintf(name, sizeof name, "small%03d.xlsx", file);
    const fs::path copy = folder / name;
    if (!fs::exists(copy)) fs::copy_file(first, copy);
    workload.inputs.push_back(copy.string());
  }
  return workload;
}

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
  fs::create_directories(scratch);
  const std::optional<Workload> large = oneLargeWorkbook(scratch);
  const std::optional<Workload> small = manySmallWorkbooks(scratch);
  if (!large || !small) return 1;
  bool agree = true;
  for (const auto& [workload, withGoal] : {std::pair{&*large, true}, std::pair{&*small, false}}) {
    Bench bench(*workload);
    if (!bench.run(pairs)) return 1;
    bench.printFigures(withGoal);
    agree = bench.sameResults() && agree;
  }
  return agree ? 0 : 1;
}
