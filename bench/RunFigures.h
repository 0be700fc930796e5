#pragma once

// The figures of a program run several times: wall time, processor time and
// peak memory, each summed up by its median, so a run slowed by other work
// on a shared machine does not decide the figure.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ChildRun.h"

namespace gt::bench {

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct RunFigures {
  std::vector<double> seconds;
  std::vector<double> cpuSeconds;
  std::vector<double> peakMegabytes;

  void add(const ChildRun& run) {
    seconds.push_back(run.seconds);
    cpuSeconds.push_back(run.cpuSeconds);
    peakMegabytes.push_back(static_cast<double>(run.peakKilobytes) / 1024.0);
  }
  double wall() const { return median(seconds); }
  double cpu() const { return median(cpuSeconds); }
  double peak() const { return median(peakMegabytes); }
  double highestPeak() const {
    return peakMegabytes.empty() ? 0
                                 : *std::max_element(peakMegabytes.begin(), peakMegabytes.end());
  }
  // "1.23 s (1.20-1.31)": the median and the range of the wall times.
  std::string wallText() const {
    if (seconds.empty()) return "-";
    char text[64];
    if (seconds.size() == 1) {
      std::snprintf(text, sizeof text, "%.3f s", seconds.front());
      return text;
    }
    const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
    std::snprintf(text, sizeof text, "%.3f s (%.3f-%.3f)", wall(), *low, *high);
    return text;
  }
};

}  // namespace gt::bench
