// Throughput of glyphtrawl-batch in one run, with the figures its goals are
// judged by:
//  - 1,000 small workbooks (10 x 10 cells) at --jobs 1 and at --jobs 2, and
//    the speed-up between them;
//  - the 250,000-, 1,000,000- and 4,000,000-cell jobs (numbers rule, one
//    result file) beside the I/O floor measured right after each of them:
//    wall and processor time, peak memory;
//  - each beside an openpyxl script doing the same job (openpyxl_numbers.py),
//    run once: its figures are far from ours, so noise does not change them.
// Our figures are medians over the rounds; each round runs what it compares
// back to back, so a burst of other work on a shared machine falls on both.
//
//   throughput_bench <scratch dir> [--rounds N] [--python PATH]
//
// The workbooks are made in the scratch folder once by make_bench_workbook.
// Without openpyxl for the given Python (Debian: python3-openpyxl) its
// comparison is skipped.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "FreeCores.h"
#include "IoFloor.h"
#include "RunFigures.h"

namespace {

namespace fs = std::filesystem;
using gt::bench::ChildRun;
using gt::bench::FloorPart;
using gt::bench::median;
using gt::bench::runChild;
using gt::bench::RunFigures;

constexpr int kSmallBooks = 1000;
constexpr int kSmallSide = 10;
constexpr int kColumns = 20;

struct LargeJob {
  long cells;
  const char* label;
};
constexpr std::array<LargeJob, 3> kLargeJobs = {
    {{250000, "250,000"}, {1000000, "1,000,000"}, {4000000, "4,000,000"}}};

struct Options {
  fs::path scratch;
  int rounds = 5;
  std::string python = "/usr/bin/python3";
};

std::optional<Options> parseOptions(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Options options;
  options.scratch = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--rounds") {
      options.rounds = std::atoi(argv[i + 1]);
    } else if (flag == "--python") {
      options.python = argv[i + 1];
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 != 0 || options.rounds < 1) return std::nullopt;
  return options;
}

struct Scratch {
  fs::path root;
  fs::path smallBooks() const { return root / "small-books"; }
  fs::path out() const { return root / "out"; }
  fs::path floorOutput() const { return root / "floor.xlsx"; }
  std::string errorLog() const { return (root / "stderr.log").string(); }
  fs::path large(const LargeJob& job) const {
    return root / ("cells-" + std::to_string(job.cells) + ".xlsx");
  }
};

// Written under another name first, so an interrupted run leaves no half
// workbook to be taken for a finished one next time.
void makeWorkbook(const fs::path& path, long rows, int columns) {
  if (fs::exists(path)) return;
  const fs::path partial = path.string() + ".partial.xlsx";
  const ChildRun made = runChild(
      {MAKE_BENCH_WORKBOOK_PATH, partial.string(), std::to_string(rows), std::to_string(columns)});
  if (made.exitCode != 0) throw std::runtime_error("cannot make " + path.string());
  fs::rename(partial, path);
}

void makeWorkbooks(const Scratch& scratch) {
  fs::create_directories(scratch.smallBooks());
  for (int book = 1; book <= kSmallBooks; ++book) {
    char name[32];
    std::snprintf(name, sizeof name, "book-%04d.xlsx", book);
    makeWorkbook(scratch.smallBooks() / name, kSmallSide, kSmallSide);
  }
  for (const LargeJob& job : kLargeJobs)
    makeWorkbook(scratch.large(job), job.cells / kColumns, kColumns);
}

std::string lastLines(const std::string& path, std::size_t count) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string text;
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
    text += lines[i] + "\n";
  }
  return text;
}

// Runs a job into an emptied output folder; a run that did not save every
// result it should is no figure.
ChildRun runJob(const Scratch& scratch, const std::vector<std::string>& arguments,
                std::size_t results) {
  fs::remove_all(scratch.out());
  fs::create_directories(scratch.out());
  const ChildRun run = runChild(arguments, scratch.errorLog());
  const auto saved = static_cast<std::size_t>(
      std::distance(fs::directory_iterator(scratch.out()), fs::directory_iterator()));
  if (run.exitCode != 0 || saved != results) {
    throw std::runtime_error(arguments[0] + " ended with " + std::to_string(run.exitCode) +
                             " and saved " + std::to_string(saved) + " of " +
                             std::to_string(results) + " results:\n" +
                             lastLines(scratch.errorLog(), 10));
  }
  return run;
}

ChildRun runBatch(const Scratch& scratch, std::vector<std::string> extra, std::size_t results) {
  std::vector<std::string> arguments = {GLYPHTRAWL_BATCH_PATH, "--rule", "numbers", "--out-dir",
                                        scratch.out().string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return runJob(scratch, arguments, results);
}

struct SmallFigures {
  RunFigures serial;
  RunFigures parallel;
  std::vector<double> freeCores;  // measured before each run
};

// Alternates which of the two goes first, so neither always meets a cold
// page cache or the machine's other work.
void smallRound(const Scratch& scratch, int round, SmallFigures& figures) {
  const std::string books = scratch.smallBooks().string();
  for (int turn = 0; turn < 2; ++turn) {
    const bool serial = (turn + round) % 2 == 0;
    figures.freeCores.push_back(gt::bench::freeCores());
    const ChildRun run = runBatch(scratch, {"--jobs", serial ? "1" : "2", books}, kSmallBooks);
    (serial ? figures.serial : figures.parallel).add(run);
  }
}

struct LargeFigures {
  RunFigures batch;
  std::vector<double> unzipSeconds;
  std::vector<double> writerSeconds;
  std::vector<double> floorSeconds;
  std::vector<double> floorCpu;
  std::vector<double> ratio;     // batch wall / floor wall, this round
  std::vector<double> cpuRatio;  // the same in processor time
};

void largeRound(const Scratch& scratch, const LargeJob& job, LargeFigures& figures) {
  const std::string input = scratch.large(job).string();
  const ChildRun batch = runBatch(scratch, {input}, 1);
  const FloorPart unzip = gt::bench::unzipInput(input);
  const FloorPart writer = gt::bench::writeShortTexts(scratch.floorOutput().string(), job.cells);
  const double floor = unzip.seconds + writer.seconds;
  const double floorCpu = unzip.cpuSeconds + writer.cpuSeconds;
  figures.batch.add(batch);
  figures.unzipSeconds.push_back(unzip.seconds);
  figures.writerSeconds.push_back(writer.seconds);
  figures.floorSeconds.push_back(floor);
  figures.floorCpu.push_back(floorCpu);
  figures.ratio.push_back(batch.seconds / floor);
  figures.cpuRatio.push_back(batch.cpuSeconds / floorCpu);
}

void printRun(const char* label, const RunFigures& run) {
  std::printf("  %-22s wall %s, processor %.3f s, peak %.1f MB\n", label, run.wallText().c_str(),
              run.cpu(), run.peak());
}

// A wall-time goal shows the processor-time figure beside it: on a shared
// machine the wall times move with the other work, the processor times less.
void printGoal(const char* what, double value, bool met, const char* goal,
               const std::string& note = {}) {
  std::printf("  %-38s %6.2f  (goal %s: %s)%s\n", what, value, goal, met ? "met" : "MISSED",
              note.c_str());
}

std::string processorNote(double ratio) {
  char text[48];
  std::snprintf(text, sizeof text, "  processor %.2f", ratio);
  return text;
}

void printSmall(const SmallFigures& figures, int rounds) {
  std::printf("%d workbooks of %d x %d cells, numbers rule, median of %d rounds\n", kSmallBooks,
              kSmallSide, kSmallSide, rounds);
  printRun("--jobs 1", figures.serial);
  printRun("--jobs 2", figures.parallel);
  std::printf("  per workbook           --jobs 1 %.2f ms, --jobs 2 %.2f ms\n",
              figures.serial.wall() / kSmallBooks * 1000,
              figures.parallel.wall() / kSmallBooks * 1000);
  std::printf("  cores free             %.2f of 2 (two threads spinning before each run)\n",
              median(figures.freeCores));
}

void printLarge(const std::array<LargeFigures, kLargeJobs.size()>& figures, int rounds) {
  std::printf("\none workbook, numbers rule, one result file, median of %d rounds\n", rounds);
  std::printf("  floor: unzip -p of the input + libxlsxwriter writing a short text per cell\n");
  for (std::size_t i = 0; i < kLargeJobs.size(); ++i) {
    const LargeFigures& job = figures[i];
    std::printf("  %s cells\n", kLargeJobs[i].label);
    printRun("glyphtrawl-batch", job.batch);
    std::printf("  %-22s wall %.3f s (unzip %.3f + writer %.3f), processor %.3f s\n", "floor",
                median(job.floorSeconds), median(job.unzipSeconds), median(job.writerSeconds),
                median(job.floorCpu));
    std::printf("  %-22s wall %.2f, processor %.2f\n", "batch / floor", median(job.ratio),
                median(job.cpuRatio));
  }
}

void printGoals(const SmallFigures& small,
                const std::array<LargeFigures, kLargeJobs.size()>& large) {
  const LargeFigures& million = large[1];
  const LargeFigures& fourMillion = large[2];
  const double speedUp = small.serial.wall() / small.parallel.wall();
  const double floorRatio = median(million.ratio);
  const double memoryRatio = fourMillion.batch.peak() / million.batch.peak();
  const double timeRatio = fourMillion.batch.wall() / million.batch.wall();
  double highestPeak = std::max(small.serial.highestPeak(), small.parallel.highestPeak());
  for (const LargeFigures& job : large) {
    highestPeak = std::max(highestPeak, job.batch.highestPeak());
  }
  std::printf("\ngoals\n");
  char coresNote[48];
  std::snprintf(coresNote, sizeof coresNote, "  cores free %.2f", median(small.freeCores));
  printGoal("1,000 workbooks: --jobs 1 / --jobs 2", speedUp, speedUp >= 1.7, ">= 1.70", coresNote);
  printGoal("1,000,000 cells: batch / floor (wall)", floorRatio, floorRatio <= 1.0, "<= 1.00",
            processorNote(median(million.cpuRatio)));
  printGoal("4,000,000 / 1,000,000 cells: peak", memoryRatio, memoryRatio <= 1.2, "<= 1.20");
  printGoal("4,000,000 / 1,000,000 cells: wall", timeRatio, timeRatio <= 4.2, "<= 4.20",
            processorNote(fourMillion.batch.cpu() / million.batch.cpu()));
  printGoal("highest peak of any run, MB", highestPeak, highestPeak < 150, "< 150");
}

// The openpyxl comparison, or why it is skipped.
void compareWithOpenpyxl(const Options& options, const Scratch& scratch, const SmallFigures& small,
                         const std::array<LargeFigures, kLargeJobs.size()>& large) {
  std::printf("\nopenpyxl doing the same jobs (%s, one run each)\n", OPENPYXL_SCRIPT_PATH);
  if (runChild({options.python, "-c", "import openpyxl"}, "/dev/null").exitCode != 0) {
    std::printf("  openpyxl not installed for %s: skipped\n", options.python.c_str());
    return;
  }
  auto runScript = [&](const std::string& input, std::size_t results) {
    RunFigures figures;
    figures.add(runJob(
        scratch, {options.python, OPENPYXL_SCRIPT_PATH, scratch.out().string(), input}, results));
    return figures;
  };
  const RunFigures books = runScript(scratch.smallBooks().string(), kSmallBooks);
  printRun((std::to_string(kSmallBooks) + " workbooks").c_str(), books);
  std::printf(
      "  %-22s wall %.1f times glyphtrawl-batch --jobs 1 and %.1f times --jobs 2; "
      "processor %.1f times --jobs 1\n",
      "", books.wall() / small.serial.wall(), books.wall() / small.parallel.wall(),
      books.cpu() / small.serial.cpu());
  for (std::size_t i = 0; i < kLargeJobs.size(); ++i) {
    const RunFigures job = runScript(scratch.large(kLargeJobs[i]).string(), 1);
    const std::string label = std::string(kLargeJobs[i].label) + " cells";
    printRun(label.c_str(), job);
    std::printf(
        "  %-22s %.1f times glyphtrawl-batch's wall time, %.1f times its processor time, "
        "%.1f times its peak\n",
        "", job.wall() / large[i].batch.wall(), job.cpu() / large[i].batch.cpu(),
        job.peak() / large[i].batch.peak());
  }
}

void run(const Options& options) {
  const Scratch scratch{options.scratch};
  makeWorkbooks(scratch);
  SmallFigures small;
  std::array<LargeFigures, kLargeJobs.size()> large;
  for (int round = 0; round < options.rounds; ++round) {
    std::fprintf(stderr, "round %d of %d\n", round + 1, options.rounds);
    smallRound(scratch, round, small);
    for (std::size_t i = 0; i < kLargeJobs.size(); ++i)
      largeRound(scratch, kLargeJobs[i], large[i]);
  }
  printSmall(small, options.rounds);
  printLarge(large, options.rounds);
  printGoals(small, large);
  std::fflush(stdout);
  compareWithOpenpyxl(options, scratch, small, large);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: %s <scratch dir> [--rounds N] [--python PATH]\n", argv[0]);
    return 2;
  }
  try {
    run(*options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "throughput_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
