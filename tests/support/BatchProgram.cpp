#include "BatchProgram.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "TestFolder.h"

namespace gt::test {
namespace {

[[noreturn]] void execBatch(const BatchCall& call, const std::string& inFile,
                            const std::string& outFile, const std::string& errFile) {
  setpgid(0, 0);
  const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int input = open(call.standardInput ? inFile.c_str() : "/dev/null", O_RDONLY);
  if (out < 0 || err < 0 || input < 0) _exit(127);
  if (call.asNobody &&
      (setgroups(0, nullptr) != 0 || setgid(kNobodyId) != 0 || setuid(kNobodyId) != 0)) {
    _exit(126);
  }
  if (!call.workingFolder.empty() && chdir(call.workingFolder.c_str()) != 0) _exit(125);
  dup2(input, 0);
  dup2(out, 1);
  dup2(err, 2);
  for (const auto& [name, value] : call.environment) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  std::string program = batchProgram();
  argv.push_back(program.data());
  std::vector<std::string> arguments = call.arguments;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

std::string batchProgram() {
  return GLYPHTRAWL_BATCH_PROGRAM;
}

BatchOutcome runBatch(const BatchCall& call) {
  // Output goes to files, not pipes, so that a program that writes much
  // never waits for the test to read.
  const TestFolder capture;
  const std::string outFile = capture.path("out");
  const std::string errFile = capture.path("err");
  const std::string inFile = capture.path("in");
  if (call.standardInput) writeFile(inFile, *call.standardInput);
  const auto deadline = std::chrono::steady_clock::now() + call.timeLimit;
  const pid_t child = fork();
  if (child == 0) execBatch(call, inFile, outFile, errFile);

  BatchOutcome outcome;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
      outcome.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!outcome.timedOut && WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  outcome.out = readFile(outFile);
  outcome.err = readFile(errFile);
  return outcome;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

}  // namespace gt::test
