#include "FreeCores.h"

#include <array>
#include <thread>

#include "ProcessorTime.h"

namespace gt::bench {

double freeCores(std::chrono::milliseconds span) {
  using Clock = std::chrono::steady_clock;
  std::array<double, 2> given{};
  auto spin = [&given, span](std::size_t thread) {
    const double start = processorSeconds(RUSAGE_THREAD);
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
    }
    given[thread] = processorSeconds(RUSAGE_THREAD) - start;
  };
  std::thread first(spin, 0);
  std::thread second(spin, 1);
  first.join();
  second.join();
  return (given[0] + given[1]) / std::chrono::duration<double>(span).count();
}

}  // namespace gt::bench
