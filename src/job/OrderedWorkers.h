#pragma once

// Work on the listed files of a job by several threads, taken in list order,
// never running further ahead of the files already shown than the number of
// threads, so a job holds no more files at once than it has threads.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gt {

class OrderedWorkers {
 public:
  // Starts work(i) for every i in [0, count) on `threads` threads (at least
  // one). work must not throw.
  OrderedWorkers(int threads, std::size_t count, std::function<void(std::size_t)> work);
  // Lets the threads finish the items they hold, starts no other, and waits.
  ~OrderedWorkers();
  OrderedWorkers(const OrderedWorkers&) = delete;
  OrderedWorkers& operator=(const OrderedWorkers&) = delete;

  // Item i has been shown: one more item may start.
  void shown(std::size_t i);

 private:
  void runThread();

  std::size_t count_;
  std::size_t ahead_;
  std::function<void(std::size_t)> work_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;
  std::size_t shown_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace gt
