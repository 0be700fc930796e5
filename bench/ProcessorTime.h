#pragma once

// Processor time (user + system) of this process (RUSAGE_SELF), of its
// finished children (RUSAGE_CHILDREN) or of the calling thread
// (RUSAGE_THREAD); unlike wall time it does not grow when other work shares
// the machine.

#include <sys/resource.h>

namespace gt::bench {

inline double processorSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace gt::bench
