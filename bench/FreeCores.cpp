#include "FreeCores.h"

#include <sys/resource.h>

#include <array>
#include <thread>

namespace gt::bench {
namespace {

double threadProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

double freeCores(std::chrono::milliseconds span) {
  using Clock = std::chrono::steady_clock;
  std::array<double, 2> given{};
  auto spin = [&given, span](std::size_t thread) {
    const double start = threadProcessorSeconds();
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
    }
    given[thread] = threadProcessorSeconds() - start;
  };
  std::thread first(spin, 0);
  std::thread second(spin, 1);
  first.join();
  second.join();
  return (given[0] + given[1]) / std::chrono::duration<double>(span).count();
}

}  // namespace gt::bench
