#include "spreadsheet/libreoffice/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace gt::sheet {
namespace {

constexpr std::chrono::milliseconds kPollInterval{20};

// posix_spawn's settings, released however the start ends.
class SpawnSettings {
 public:
  explicit SpawnSettings(const std::string& outputFile) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions_, 1, 2);

    posix_spawnattr_init(&attributes_);
    posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes_, 0);  // a new group led by the child
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGALRM}) {
      sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// True once the child has ended; it stays a zombie (not reaped), which keeps
// its process group id from being reused while the group is killed.
bool hasEnded(pid_t child) {
  siginfo_t info{};
  for (;;) {
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
      return info.si_pid == child;
    }
    if (errno != EINTR) return true;  // nothing left to wait for
  }
}

int reap(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

ChildOutcome runChild(const std::vector<std::string>& arguments, const std::string& outputFile,
                      std::chrono::milliseconds timeLimit) {
  ChildOutcome outcome;
  if (arguments.empty()) {
    outcome.startError = EINVAL;
    return outcome;
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const SpawnSettings settings(outputFile);
  pid_t child = 0;
  const int error =
      posix_spawn(&child, argv[0], settings.actions(), settings.attributes(), argv.data(), environ);
  if (error != 0) {
    outcome.startError = error;
    return outcome;
  }
  outcome.started = true;

  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  while (!hasEnded(child)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      outcome.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  // The program's helpers share its group; none may outlive the run.
  kill(-child, SIGKILL);
  const int status = reap(child);
  if (outcome.timedOut) return outcome;
  if (WIFEXITED(status)) {
    outcome.exited = true;
    outcome.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

}  // namespace gt::sheet
