#include "spreadsheet/io/EventPump.h"

#include <chrono>
#include <future>

namespace gt::sheet {

namespace {
constexpr auto kPumpInterval = std::chrono::milliseconds(5);
}  // namespace

void runWhilePumping(const EventPump& pump, const std::function<void()>& work) {
  if (!pump) {
    work();
    return;
  }
  std::future<void> done = std::async(std::launch::async, work);
  while (done.wait_for(kPumpInterval) != std::future_status::ready) pump();
  done.get();
}

}  // namespace gt::sheet
