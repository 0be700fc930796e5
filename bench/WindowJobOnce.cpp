// The window's job alone, for a profiler: the real main window (offscreen,
// scripted dialogs) runs the numbers rule over one workbook into a folder,
// as window_bench times it, and prints the time from the click on "Start
// Extracting" to the "Done." box.
//
//   window_job_once <workbook> <output folder> [runs]
//   perf record -g -- window_job_once bench_1m.xlsx out

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "WindowJobRun.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <workbook> <output folder> [runs]\n", argv[0]);
    return 2;
  }
  const int runs = argc == 4 ? std::atoi(argv[3]) : 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  for (int run = 0; run < runs; ++run) {
    const gt::bench::WindowRun job = gt::bench::runWindowJob(argv[1], argv[2]);
    if (!job.problem.empty()) {
      std::fprintf(stderr, "the window's job failed: %s\n", job.problem.c_str());
      return 1;
    }
    std::printf("window's job %.3f s, processor %.3f s, window thread %.3f s\n", job.seconds,
                job.cpuSeconds, job.windowThreadCpuSeconds);
  }
  return 0;
}
