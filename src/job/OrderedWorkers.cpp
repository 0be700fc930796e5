#include "job/OrderedWorkers.h"

#include <algorithm>

namespace gt {

OrderedWorkers::OrderedWorkers(int threads, std::size_t count,
                               std::function<void(std::size_t)> work)
    : count_(count),
      ahead_(static_cast<std::size_t>(std::max(threads, 1))),
      work_(std::move(work)) {
  const std::size_t started = std::min(ahead_, count_);
  threads_.reserve(started);
  for (std::size_t t = 0; t < started; ++t) threads_.emplace_back([this] { runThread(); });
}

OrderedWorkers::~OrderedWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void OrderedWorkers::shown(std::size_t i) {
  {
    const std::lock_guard lock(mutex_);
    shown_ = std::max(shown_, i + 1);
  }
  changed_.notify_all();
}

void OrderedWorkers::runThread() {
  for (;;) {
    std::size_t item = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock,
                    [this] { return stopping_ || next_ >= count_ || next_ < shown_ + ahead_; });
      if (stopping_ || next_ >= count_) return;
      item = next_++;
    }
    work_(item);
  }
}

}  // namespace gt
