// Every file-system call of a small glyphtrawl-batch job failed in turn, by
// strace's fault injection: for each kind of call the job makes (open, read,
// write, close, rename, unlink, fsync, stat, ...), the Nth call fails with EIO,
// for every N from the first call after start-up to the last. After each run
// the inputs are byte for byte as they were; the earlier result is as it was
// or replaced by a complete result; nothing else is in the output folder; the
// exit status is 0 only when every result is complete, else 1 with a message
// naming a file; nothing crashes or hangs.
//
// strace attaches to the run once it has started and waits for its list of
// files on standard input, so start-up (the loading of libraries) is never
// failed. Its counters are per thread: a run fails the Nth call of a kind in
// each of the job's threads that makes that many.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "FolderSnapshot.h"
#include "support/BatchProgram.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"

namespace gt::hardening {
namespace {

using namespace gt::test;

constexpr auto kRunLimit = std::chrono::seconds(30);
constexpr const char* kTraced = "%file,%desc,fsync,fdatasync,syncfs";

// The small job: a CSV file with an earlier result, and an xlsx file.
struct Job {
  TestFolder root;
  std::string in = root.path("in");
  std::string out = root.path("out");
  std::string csv = in + "/first.csv";
  std::string xlsx = in + "/last.xlsx";
  std::string csvResult = out + "/first_Extracted.csv";
  std::string xlsxResult = out + "/last_Extracted.xlsx";

  Job() {
    root.makeFolder("in");
    root.makeFolder("out");
    writeFile(csv, "code,price\nAB-12,4.50\n");
    writeWorkbook(xlsx, {{"Sheet1", {{1, 1, "Order 66"}, {2, 1, "Room 101"}}}});
    writeFile(csvResult, "the earlier result");
  }
  std::vector<std::string> arguments() const {
    return {"--rule", "numbers", "--jobs", "1", "--out-dir", out, "--files-from", "-"};
  }
  std::string list() const { return csv + "\n" + xlsx + "\n"; }
};

struct TracedRun {
  StartedBatch::Ending ending;
  std::string trace;  // strace's log: one line a call
  bool attached = false;
};

// Runs the job with strace attached after start-up; inject is strace's
// "-e inject=" text, or empty for none.
TracedRun runTraced(const Job& job, const std::string& inject) {
  TracedRun run;
  StartedBatch batch(job.arguments());
  if (!batch.waitUntilReading(kRunLimit)) return run;
  const std::string log = job.root.path("trace.log");
  const std::string said = job.root.path("strace.err");
  const pid_t tracer = fork();
  if (tracer == 0) {
    setpgid(0, 0);
    // -y: descriptors shown with their paths.
    std::vector<std::string> words = {"strace", "-f", "-y", "-o", log};
    words.insert(words.end(), {"-e", std::string("trace=") + kTraced});
    words.insert(words.end(), {"-p", std::to_string(batch.pid())});
    if (!inject.empty()) words.insert(words.end(), {"-e", "inject=" + inject});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    freopen(said.c_str(), "w", stderr);
    execvp("strace", argv.data());
    _exit(127);
  }
  // strace says when it has attached to every thread.
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  while (std::chrono::steady_clock::now() < deadline &&
         readFile(said).find("attached") == std::string::npos) {
    if (waitpid(tracer, nullptr, WNOHANG) != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.attached = readFile(said).find("attached") != std::string::npos;
  batch.finishInput(job.list());
  run.ending = batch.wait(kRunLimit);
  waitWithLimit(tracer, std::chrono::steady_clock::now() + kRunLimit);
  run.trace = readFile(log);
  return run;
}

// The calls in a trace, by name: the most any one thread made.
std::map<std::string, int> callsPerKind(const std::string& trace) {
  std::map<std::pair<std::string, std::string>, int> byThread;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string thread;
    std::string call;
    words >> thread >> call;
    const std::size_t paren = call.find('(');
    if (paren == std::string::npos || call.starts_with("<...")) continue;
    // Mapping memory and asking a terminal are no file-system calls.
    if (call.starts_with("mmap(") || call.starts_with("ioctl(")) continue;
    ++byThread[{call.substr(0, paren), thread}];
  }
  std::map<std::string, int> most;
  for (const auto& [key, count] : byThread) most[key.first] = std::max(most[key.first], count);
  return most;
}

std::string injectedCall(const std::string& trace) {
  std::istringstream lines(trace);
  std::string found;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("(INJECTED)") != std::string::npos) found += line + "\n";
  }
  return found;
}

bool failsWritingStandardError(const std::string& injected) {
  return injected.find(" write(2<") != std::string::npos;
}

// Each result was synced before it took its name, and its folder after,
// before its path was printed.
void expectSyncedAroundRenames(const std::string& trace, const Job& job) {
  std::istringstream lines(trace);
  std::set<std::string> synced;
  int renames = 0;
  bool folderSyncDue = false;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t call = line.find_first_not_of(' ', line.find(' '));
    if (line.compare(call, 6, "fsync(") == 0) {
      if (line.find("<" + job.out + ">") != std::string::npos) folderSyncDue = false;
      const std::size_t path = line.find('<');
      synced.insert(line.substr(path + 1, line.find('>', path) - path - 1));
    }
    if (line.compare(call, 8, "write(1<") == 0) {
      EXPECT_FALSE(folderSyncDue) << "printed before the folder was synced: " << line;
    }
    if (line.compare(call, 7, "rename(") == 0 || line.compare(call, 10, "renameat2(") == 0) {
      ++renames;
      // The first quoted path is the file renamed.
      const std::size_t open = line.find('"');
      const std::string renamed = line.substr(open + 1, line.find('"', open + 1) - open - 1);
      EXPECT_EQ(synced.count(renamed), 1U) << "not synced before " << line;
      folderSyncDue = true;
    }
  }
  EXPECT_EQ(renames, 2);
  if (testing::Test::HasFailure()) std::cout << trace;
  EXPECT_FALSE(folderSyncDue) << "the folder was not synced after the last rename";
}

// A job's file, its folders, the system's temporary folder the engine needs,
// or the list of files it reads on standard input.
bool namesAFile(const std::string& text, const Job& job) {
  for (const std::string& name :
       {std::string("first.csv"), std::string("last.xlsx"), std::string("first_Extracted.csv"),
        std::string("last_Extracted.xlsx"), job.out, job.in, std::string("'/tmp'"),
        std::string("standard input")}) {
    if (text.find(name) != std::string::npos) return true;
  }
  return false;
}

bool straceCanAttach() {
  return std::system("strace -f -o /dev/null true >/dev/null 2>&1") == 0;
}

TEST(FaultInjection, EveryFailedCallKeepsEveryFileAndIsReported) {
#ifdef GLYPHTRAWL_SANITIZED_BUILD
  GTEST_SKIP() << "the sanitizers' runtime makes calls of its own that the sweep would fail; "
                  "the optimised build runs it";
#endif
  if (!straceCanAttach()) GTEST_SKIP() << "strace is missing or may not trace here (ptrace)";
  const Job clean;
  const TracedRun counted = runTraced(clean, "");
  // Where ptrace may only follow a program's own children (Yama's
  // ptrace_scope 1 and up, some containers), strace cannot attach to a run.
  if (!counted.attached) {
    GTEST_SKIP() << "strace may not attach to a running program here (ptrace): "
                 << readFile(clean.root.path("strace.err"));
  }
  ASSERT_EQ(counted.ending.exitStatus, 0) << counted.ending.err;
  const std::string csvBytes = readFile(clean.csvResult);
  const std::vector<SheetTexts> xlsxTexts = readWorkbookTexts(clean.xlsxResult);
  const std::map<std::string, int> kinds = callsPerKind(counted.trace);
  ASSERT_FALSE(kinds.empty()) << counted.trace;
  expectSyncedAroundRenames(counted.trace, clean);

  int runs = 0;
  for (const auto& [kind, count] : kinds) {
    for (int nth = 1; nth <= count; ++nth, ++runs) {
      const std::string inject = kind + ":error=EIO:when=" + std::to_string(nth);
      SCOPED_TRACE(inject);
      const Job job;
      const FolderSnapshot inputs = snapshotOf(job.in);
      const std::string earlier = readFile(job.csvResult);
      const TracedRun run = runTraced(job, inject);
      const std::string injected = injectedCall(run.trace);
      SCOPED_TRACE("failed: " + injected + "said: " + run.ending.err);
      ASSERT_FALSE(run.ending.timedOut) << "the run hung";
      ASSERT_EQ(run.ending.signal, 0) << "the run crashed";
      EXPECT_EQ(snapshotOf(job.in), inputs) << "an input changed";

      const std::vector<std::string> left = entriesOf(job.out);
      for (const std::string& name : left) {
        EXPECT_TRUE(name == "first_Extracted.csv" || name == "last_Extracted.xlsx")
            << "left in the output folder: " << name;
      }
      const std::string csvNow = readFile(job.csvResult);
      EXPECT_TRUE(csvNow == earlier || csvNow == csvBytes)
          << "the earlier result became " << csvNow;
      const bool xlsxSaved = access(job.xlsxResult.c_str(), F_OK) == 0;
      if (xlsxSaved) {
        EXPECT_EQ(readWorkbookTexts(job.xlsxResult), xlsxTexts);
      }

      const bool complete = csvNow == csvBytes && xlsxSaved;
      if (run.ending.exitStatus == 0) {
        EXPECT_TRUE(complete) << "success reported for an incomplete job";
      } else {
        EXPECT_EQ(run.ending.exitStatus, 1);
        if (!failsWritingStandardError(injected)) {
          EXPECT_TRUE(namesAFile(run.ending.err, job)) << "the failure names no file";
        }
      }
    }
  }
  std::cout << runs << " runs, each with one kind of call failed once\n";
}

}  // namespace
}  // namespace gt::hardening
