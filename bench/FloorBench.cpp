// The 1,000,000-cell job (numbers rule, xlsx in and out) beside what its
// compression alone costs with the library the zip layer packs with:
//  - the job as a whole glyphtrawl-batch process, both cores free: wall and
//    processor time, peak memory; and an earlier build's batch command on
//    the same job, taking turns with it, when one is given
//    (bench/build_earlier.sh builds one);
//  - the inflate floor: every part of the input unpacked, checksums checked;
//  - the deflate floor: the result's parts packed again at the job's level;
//  - the job's time over the sum of the two floors, and over the earlier
//    build's;
//  - the same job from .xls, .ods and .csv copies of the workbook (saved by
//    the engine once), whose results are of the same formats, each beside
//    the xlsx job.
// Figures are medians over the rounds.
//
//   floor_bench <scratch dir> [--rounds N] [--earlier PATH-TO-glyphtrawl-batch]

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ChildRun.h"
#include "RunFigures.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/io/Deflate.h"
#include "spreadsheet/io/ZipArchive.h"

namespace {

namespace fs = std::filesystem;
using gt::bench::median;
using gt::bench::runChild;
using gt::bench::RunFigures;

struct Options {
  fs::path scratch;
  int rounds = 5;
  std::string earlier;
};

std::optional<Options> parseOptions(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) return std::nullopt;
  Options options;
  options.scratch = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--rounds") {
      options.rounds = std::atoi(argv[i + 1]);
    } else if (flag == "--earlier") {
      options.earlier = argv[i + 1];
    } else {
      return std::nullopt;
    }
  }
  if (options.rounds < 1) return std::nullopt;
  return options;
}

// Wall and processor seconds of work done in this process.
struct Timed {
  double seconds = 0;
  double cpuSeconds = 0;
};

template <class Work>
Timed timed(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

// The names of a package's parts, read from its central directory.
std::vector<std::string> partNames(const fs::path& package) {
  std::vector<std::string> names;
  const std::string listed = package.string() + ".parts";
  const std::string command = "unzip -Z1 '" + package.string() + "' > '" + listed + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot list " + listed);
  std::FILE* file = std::fopen(listed.c_str(), "r");
  if (file == nullptr) throw std::runtime_error("cannot read " + listed);
  char line[4096];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty()) names.push_back(name);
  }
  std::fclose(file);
  return names;
}

// Every part of the package unpacked through the zip layer, the bytes
// dropped.
Timed inflateFloor(const fs::path& package, const std::vector<std::string>& parts) {
  const gt::sheet::ZipArchive archive(package.string(), package.filename().string());
  std::size_t bytes = 0;
  const Timed time = timed([&] {
    for (const std::string& part : parts)
      archive.read(part, [&](const char*, std::size_t size) { bytes += size; });
  });
  if (bytes == 0) throw std::runtime_error("nothing unpacked from " + package.string());
  return time;
}

// The parts of the package packed again, with their checksums, in pieces
// as the writer is handed them.
// Where the checksums go, so that they are computed.
volatile uint32_t checksums = 0;

Timed deflateFloor(const std::vector<std::string>& unpacked) {
  gt::sheet::RawDeflater deflater;
  std::size_t packed = 0;
  const Timed time = timed([&] {
    constexpr std::size_t kPiece = 64 * 1024;
    for (const std::string& part : unpacked) {
      deflater.reset();
      uint32_t crc = 0;
      const std::string_view whole(part);
      for (std::size_t at = 0; at < whole.size(); at += kPiece) {
        const std::string_view piece = whole.substr(at, kPiece);
        crc = gt::sheet::crc32Of(crc, piece.data(), piece.size());
        deflater.pack(piece, false,
                      [&](const unsigned char*, std::size_t size) { packed += size; });
      }
      deflater.pack({}, true, [&](const unsigned char*, std::size_t size) { packed += size; });
      checksums = checksums ^ crc;
    }
  });
  if (packed == 0) throw std::runtime_error("nothing packed");
  return time;
}

std::vector<std::string> unpackAll(const fs::path& package, const std::vector<std::string>& parts) {
  const gt::sheet::ZipArchive archive(package.string(), package.filename().string());
  std::vector<std::string> unpacked;
  for (const std::string& part : parts) {
    std::string& bytes = unpacked.emplace_back();
    archive.read(part, [&](const char* data, std::size_t size) { bytes.append(data, size); });
  }
  return unpacked;
}

// Runs measure in a child process and hands its figures back: the parts it
// holds in memory would otherwise count in the peak memory of every job
// started after it, which inherits this process's high-water mark.
template <class Measure>
std::pair<Timed, Timed> inChild(Measure&& measure) {
  int pipe[2];
  if (::pipe(pipe) != 0) throw std::runtime_error("cannot make a pipe");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    close(pipe[0]);
    int status = 0;
    try {
      const std::pair<Timed, Timed> figures = measure();
      if (write(pipe[1], &figures, sizeof figures) != sizeof figures) status = 1;
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "floor_bench: %s\n", failure.what());
      status = 1;
    }
    _exit(status);
  }
  close(pipe[1]);
  std::pair<Timed, Timed> figures;
  const ssize_t got = read(pipe[0], &figures, sizeof figures);
  close(pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != sizeof figures || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the floor could not be measured");
  return figures;
}

// The formats whose jobs are timed beside the xlsx job.
constexpr const char* kOtherFormats[] = {"xls", "ods", "csv"};

// The workbook saved by the engine in another format, in a child process
// for the reason inChild gives.
fs::path copyAs(const fs::path& input, const std::string& extension) {
  const fs::path copy = fs::path(input).replace_extension(extension);
  if (fs::exists(copy)) return copy;
  const fs::path partial = input.parent_path() / ("partial." + extension);
  inChild([&] {
    gt::sheet::Application engine;
    engine.open(input.string()).saveAs(partial.string());
    return std::pair<Timed, Timed>{};
  });
  fs::rename(partial, copy);
  return copy;
}

gt::bench::ChildRun runJob(const std::string& batch, const fs::path& input, const fs::path& out,
                           const fs::path& errors) {
  fs::remove_all(out);
  fs::create_directories(out);
  const gt::bench::ChildRun run =
      runChild({batch, "--quiet", "--rule", "numbers", "--out-dir", out.string(), input.string()},
               errors.string());
  if (run.exitCode != 0) {
    throw std::runtime_error(batch + " ended with " + std::to_string(run.exitCode) + "; see " +
                             errors.string());
  }
  return run;
}

void printRun(const char* label, const RunFigures& run) {
  std::printf("  %-26s wall %s, processor %.3f s, peak %.1f MB\n", label, run.wallText().c_str(),
              run.cpu(), run.peak());
}

void run(const Options& options) {
  fs::create_directories(options.scratch);
  const fs::path input = options.scratch / "cells-1000000.xlsx";
  if (!fs::exists(input)) {
    const fs::path partial = options.scratch / "cells-1000000.partial.xlsx";
    if (runChild({MAKE_BENCH_WORKBOOK_PATH, partial.string()}).exitCode != 0)
      throw std::runtime_error("cannot make " + input.string());
    fs::rename(partial, input);
  }
  std::vector<fs::path> otherInputs;
  for (const char* extension : kOtherFormats) otherInputs.push_back(copyAs(input, extension));
  std::vector<RunFigures> others(otherInputs.size());
  std::vector<std::vector<double>> otherRatios(otherInputs.size());
  const fs::path out = options.scratch / "out";
  const fs::path errors = options.scratch / "stderr.log";
  RunFigures current;
  RunFigures earlier;
  std::vector<double> inflateSeconds;
  std::vector<double> deflateSeconds;
  std::vector<double> ratios;         // job wall / floor, this round
  std::vector<double> earlierRatios;  // job wall / earlier build's, this round
  for (int round = 0; round < options.rounds; ++round) {
    std::fprintf(stderr, "round %d of %d\n", round + 1, options.rounds);
    gt::bench::ChildRun job;
    gt::bench::ChildRun before;
    // Taking turns: neither always runs first.
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn + round) % 2 == 0) {
        job = runJob(GLYPHTRAWL_BATCH_PATH, input, out, errors);
      } else if (!options.earlier.empty()) {
        before = runJob(options.earlier, input, out, errors);
      }
    }
    const fs::path result = out / "cells-1000000_Extracted.xlsx";
    const auto [inflate, deflate] = inChild([&] {
      return std::pair{inflateFloor(input, partNames(input)),
                       deflateFloor(unpackAll(result, partNames(result)))};
    });
    current.add(job);
    inflateSeconds.push_back(inflate.seconds);
    deflateSeconds.push_back(deflate.seconds);
    ratios.push_back(job.seconds / (inflate.seconds + deflate.seconds));
    if (!options.earlier.empty()) {
      earlier.add(before);
      earlierRatios.push_back(job.seconds / before.seconds);
    }
    for (std::size_t i = 0; i < otherInputs.size(); ++i) {
      const gt::bench::ChildRun other = runJob(GLYPHTRAWL_BATCH_PATH, otherInputs[i], out, errors);
      others[i].add(other);
      otherRatios[i].push_back(other.seconds / job.seconds);
    }
  }
  std::printf("1,000,000 cells (50,000 x 20), numbers rule, xlsx in and out, median of %d rounds\n",
              options.rounds);
  printRun("glyphtrawl-batch", current);
  if (!options.earlier.empty()) printRun("earlier build", earlier);
  const double floor = median(inflateSeconds) + median(deflateSeconds);
  std::printf("  %-26s %.3f s (inflate %.3f + deflate %.3f, igzip, one thread)\n", "floor", floor,
              median(inflateSeconds), median(deflateSeconds));
  const double floorRatio = median(ratios);
  std::printf("  %-26s %.2f  (goal <= 3.00: %s)\n", "job / floor (wall)", floorRatio,
              floorRatio <= 3.0 ? "met" : "MISSED");
  if (!options.earlier.empty()) {
    const double speed = median(earlierRatios);
    std::printf("  %-26s %.2f  (goal <= 0.50: %s), processor %.2f\n", "job / earlier build (wall)",
                speed, speed <= 0.5 ? "met" : "MISSED", current.cpu() / earlier.cpu());
  }
  std::printf("the same job from other formats, results in the same format\n");
  for (std::size_t i = 0; i < otherInputs.size(); ++i) {
    const std::string label = std::string(".") + kOtherFormats[i];
    printRun(label.c_str(), others[i]);
    const double ratio = median(otherRatios[i]);
    std::printf("  %-26s %.2f  (goal <= 2.00: %s)\n", (label + " / xlsx (wall)").c_str(), ratio,
                ratio <= 2.0 ? "met" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: %s <scratch dir> [--rounds N] [--earlier BATCH]\n", argv[0]);
    return 2;
  }
  try {
    run(*options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "floor_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
