#include "BatchProgram.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>

#include "TestFolder.h"

namespace gt::test {
namespace {

[[noreturn]] void execBatch(const BatchCall& call, const std::string& inFile,
                            const std::string& outFile, const std::string& errFile,
                            int inputPipe = -1, int outputPipe = -1) {
  setpgid(0, 0);
  const int out =
      outputPipe >= 0 ? outputPipe : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int input = inputPipe >= 0
                        ? inputPipe
                        : open(call.standardInput ? inFile.c_str() : "/dev/null", O_RDONLY);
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
  const std::optional<int> status = waitWithLimit(child, deadline);
  outcome.timedOut = !status;
  if (status && WIFEXITED(*status)) outcome.exitStatus = WEXITSTATUS(*status);
  outcome.out = readFile(outFile);
  outcome.err = readFile(errFile);
  return outcome;
}

std::optional<int> waitWithLimit(int pid, std::chrono::steady_clock::time_point deadline) {
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

namespace {

// A pipe whose writing end takes no more bytes; -1s when none can be made.
std::pair<int, int> fullPipe() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return {-1, -1};
  const std::string filler(4096, 'x');
  while (write(ends[1], filler.data(), filler.size()) > 0) {
  }
  fcntl(ends[1], F_SETFL, 0);  // the program's writes wait
  return {ends[0], ends[1]};
}

}  // namespace

StartedBatch::StartedBatch(const std::vector<std::string>& arguments, bool outputHeld) {
  // A run that ended before reading its input makes writing it fail, not end
  // the test.
  std::signal(SIGPIPE, SIG_IGN);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  const auto [heldRead, heldWrite] = outputHeld ? fullPipe() : std::pair{-1, -1};
  BatchCall call;
  call.arguments = arguments;
  pid_ = fork();
  if (pid_ == 0) {
    execBatch(call, {}, capture_.path("out"), capture_.path("err"), pipeEnds[0], heldWrite);
  }
  close(pipeEnds[0]);
  if (heldWrite >= 0) close(heldWrite);
  input_ = pipeEnds[1];
  heldOutput_ = heldRead;
}

StartedBatch::~StartedBatch() {
  if (input_ >= 0) close(input_);
  if (heldOutput_ >= 0) close(heldOutput_);
  if (pid_ > 0 && !ended_) waitWithLimit(pid_, std::chrono::steady_clock::now());
}

bool StartedBatch::waitUntilReading(std::chrono::seconds limit) const {
  // The call the main thread waits in: read (0) on descriptor 0.
  const std::string call = "/proc/" + std::to_string(pid_) + "/syscall";
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (readFile(call).starts_with("0 0x0 ")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void StartedBatch::finishInput(const std::string& text) {
  if (input_ < 0) return;
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t written = write(input_, text.data() + done, text.size() - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  close(input_);
  input_ = -1;
}

StartedBatch::Ending StartedBatch::wait(std::chrono::seconds limit) {
  Ending ending;
  if (pid_ <= 0) return ending;
  const std::optional<int> status = waitWithLimit(pid_, std::chrono::steady_clock::now() + limit);
  ended_ = true;
  ending.timedOut = !status;
  if (status && WIFEXITED(*status)) ending.exitStatus = WEXITSTATUS(*status);
  if (status && WIFSIGNALED(*status)) ending.signal = WTERMSIG(*status);
  ending.out = readFile(capture_.path("out"));
  ending.err = readFile(capture_.path("err"));
  return ending;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

}  // namespace gt::test
