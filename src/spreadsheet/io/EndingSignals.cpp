#include "spreadsheet/io/EndingSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "spreadsheet/io/UnfinishedOutputs.h"

namespace gt::sheet {
namespace {

sigset_t endingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

// Ends the process by the signal's default action, from this thread.
[[noreturn]] void endBy(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal);
  _exit(128 + signal);  // not reached: the default action ends the process
}

}  // namespace

void endCleanlyOnSignals(std::function<void(int signal)> announce) {
  const sigset_t signals = endingSignals();
  // Blocked here, in the only thread so far, they stay blocked in every
  // thread made later: only sigwait below takes them, in an ordinary thread
  // where the clean-up may take locks and write.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals, announce = std::move(announce)] {
    int signal = 0;
    if (sigwait(&signals, &signal) != 0) return;
    removeUnfinishedOutputs();
    if (announce) announce(signal);
    endBy(signal);
  }).detach();
}

}  // namespace gt::sheet
