#include "BatchRun.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/TempDir.h"

namespace gt::hardening {
namespace {

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

[[noreturn]] void execBatch(const BatchCall& call, const std::string& outFile,
                            const std::string& errFile) {
  setpgid(0, 0);
  const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int none = open("/dev/null", O_RDONLY);
  if (out < 0 || err < 0 || none < 0) _exit(127);
  if (call.asNobody &&
      (setgroups(0, nullptr) != 0 || setgid(kNobodyId) != 0 || setuid(kNobodyId) != 0)) {
    _exit(126);
  }
  dup2(none, 0);
  dup2(out, 1);
  dup2(err, 2);
  for (const auto& [name, value] : call.environment) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  std::string program = GLYPHTRAWL_BATCH_PROGRAM;
  argv.push_back(program.data());
  std::vector<std::string> arguments = call.arguments;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

BatchOutcome runBatch(const BatchCall& call) {
  const TempDir capture("glyphtrawl-batch-output");
  const std::string outFile = capture.file("out");
  const std::string errFile = capture.file("err");
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) execBatch(call, outFile, errFile);

  BatchOutcome outcome;
  int status = 0;
  const auto deadline = start + call.timeLimit;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
      outcome.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  outcome.duration = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  if (!outcome.timedOut && WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  outcome.out = contentsOf(outFile);
  outcome.err = contentsOf(errFile);
  return outcome;
}

BatchOutcome runBatchInto(const std::string& outDir, const std::vector<std::string>& inputs,
                          const std::map<std::string, std::string>& environment, bool asNobody) {
  BatchCall call;
  call.arguments = {"--rule", "numbers", "--out-dir", outDir};
  call.arguments.insert(call.arguments.end(), inputs.begin(), inputs.end());
  call.environment = environment;
  call.asNobody = asNobody;
  return runBatch(call);
}

}  // namespace gt::hardening
