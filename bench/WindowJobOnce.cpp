// The window's job alone, for a profiler: the real main window (offscreen,
// scripted dialogs) runs the numbers rule over the workbooks into a folder,
// as window_bench times it, and prints the time from the click on "Start
// Extracting" to the "Done." box and the longest wait of the window's events
// meanwhile.
//
//   window_job_once [--runs N] <output folder> <workbook>...
//   perf record -g -- window_job_once out bench_1m.xlsx

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WindowJobRun.h"

int main(int argc, char** argv) {
  int first = 1;
  int runs = 1;
  if (argc > 2 && std::string(argv[1]) == "--runs") {
    runs = std::atoi(argv[2]);
    first = 3;
  }
  if (argc - first < 2 || runs < 1) {
    std::fprintf(stderr, "usage: %s [--runs N] <output folder> <workbook>...\n", argv[0]);
    return 2;
  }
  const std::string outputFolder = argv[first];
  const std::vector<std::string> workbooks(argv + first + 1, argv + argc);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  for (int run = 0; run < runs; ++run) {
    const gt::bench::WindowRun job = gt::bench::runWindowJob(workbooks, outputFolder);
    if (!job.problem.empty()) {
      std::fprintf(stderr, "the window's job failed: %s\n", job.problem.c_str());
      return 1;
    }
    std::printf(
        "window's job %.3f s, processor %.3f s, window thread %.3f s, longest wait of the "
        "window's events %.0f ms\n",
        job.seconds, job.cpuSeconds, job.windowThreadCpuSeconds, job.longestEventWaitMs);
  }
  return 0;
}
