#pragma once

// A program stopped by SIGINT (Ctrl-C), SIGTERM (kill, service managers, time
// limits) or SIGHUP (its terminal closed) ends cleanly: the temporary files
// and folders it is writing are removed, the results it saved stay, it says
// that it was stopped, and it ends as the signal would have ended it, so its
// caller sees the same exit status.

#include <functional>

namespace gt::sheet {

// Call first in main, before any thread starts: the threads made afterwards
// leave these signals to one thread of their own, which waits for them.
// announce is called with the signal after the clean-up.
void endCleanlyOnSignals(std::function<void(int signal)> announce);

}  // namespace gt::sheet
