// Cost of showing a stored number through a parsed format code, as the
// worksheet pass does for every numeric cell: the code is looked up once,
// the output buffer is reused. Prints nanoseconds and heap allocations per
// formatted value for a few typical codes.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "spreadsheet/numfmt/NumberFormat.h"

namespace {

unsigned long long allocationCount = 0;

struct Workload {
  const char* code;
  double low;
  double high;
  // Typed values have few decimals; computed ones carry all 17 digits.
  bool computed = false;
};

double threadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

}  // namespace

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

int main() {
  const Workload workloads[] = {
      {"General", -1e6, 1e6},
      {"General", -1e6, 1e6, true},
      {"0.00", -1e6, 1e6, true},
      {"0.00", -1e6, 1e6},
      {"#,##0.00_);[Red](#,##0.00)", -1e7, 1e7},
      {"0.00%", -1, 1},
      {"0.00E+00", -1e12, 1e12},
      {"# ?\?/??", 0, 100},  // "?\?" keeps "??/" from reading as a trigraph
      {"m/d/yyyy", 1, 60000},
      {"yyyy-mm-dd hh:mm:ss", 1, 60000},
      {"[h]:mm:ss.00", 0, 10},
      {"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)", -1e6, 1e6},
  };
  constexpr int kValues = 4096;
  constexpr int kRounds = 100;
  std::mt19937_64 random(11);
  std::string out;
  out.reserve(256);
  // CPU time is the figure to read on a shared machine; wall time includes
  // waiting for a core.
  std::printf("%-62s %9s %12s %13s %12s\n", "code", "values", "cpu ns/value", "wall ns/value",
              "allocs/value");
  for (const Workload& w : workloads) {
    std::uniform_real_distribution<double> pick(w.low, w.high);
    std::vector<double> values(kValues);
    for (double& v : values) {
      v = pick(random);
      if (!w.computed) v = std::round(v * 10000) / 10000;
    }
    const gt::sheet::NumberFormat& format = gt::sheet::numberFormatFor(w.code);
    std::size_t checksum = 0;
    unsigned long long allocationsBefore = allocationCount;
    double cpuStart = threadCpuNanoseconds();
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
      for (double v : values) {
        out.clear();
        format.formatNumber(v, false, out);
        checksum += out.size();
      }
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    double count = static_cast<double>(kValues) * kRounds;
    double ns = std::chrono::duration<double, std::nano>(elapsed).count() / count;
    double cpuNs = (threadCpuNanoseconds() - cpuStart) / count;
    double allocations = static_cast<double>(allocationCount - allocationsBefore) / count;
    std::printf("%-62s %9s %12.1f %13.1f %12.3f  (%zu chars)\n", w.code,
                w.computed ? "computed" : "typed", cpuNs, ns, allocations, checksum);
  }
  return 0;
}
