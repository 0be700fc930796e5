#pragma once

// Long engine work (reading or writing a whole file) runs on a worker thread
// while the calling thread lets its events run every few milliseconds, so a
// window stays responsive through a long open or save.

#include <functional>

namespace gt::sheet {

// Lets the caller's pending events run; empty when there are none to run.
using EventPump = std::function<void()>;

// Runs work and returns when it has ended, rethrowing what it threw. With an
// empty pump the work runs right here; otherwise on a worker thread while
// this thread calls pump about every 5 ms.
void runWhilePumping(const EventPump& pump, const std::function<void()>& work);

}  // namespace gt::sheet
