#pragma once

// How many of the machine's cores a program gets right now: two threads spin
// for a moment, and the processor time they are given is set against the
// time that passed. On a machine shared with other work, a figure well under
// 2 explains a speed-up of --jobs 2 well under 2.

#include <chrono>

namespace gt::bench {

double freeCores(std::chrono::milliseconds span = std::chrono::milliseconds(300));

}  // namespace gt::bench
