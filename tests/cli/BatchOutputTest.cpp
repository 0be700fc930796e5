// What glyphtrawl-batch writes where: on a terminal one progress line redrawn
// in place and cleared before anything else is printed; into a file or a pipe
// one plain line per file and no carriage returns.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/BatchProgram.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"

namespace gt::test {
namespace {

class BatchOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.xlsx", "b.xlsx", "c.xlsx"}) {
      writeWorkbook(folder.path(name), {{"Data", {{1, 1, "x1"}}}});
    }
    folder.makeFolder("out");
  }
  std::vector<std::string> arguments() const {
    return {"--rule",
            "numbers",
            "--out-dir",
            folder.path("out"),
            folder.path("a.xlsx"),
            folder.path("b.xlsx"),
            folder.path("c.xlsx")};
  }

  TestFolder folder;
};

TEST_F(BatchOutput, ALogGetsOneLinePerFileAndNoCarriageReturn) {
  BatchCall call;
  call.arguments = arguments();
  call.workingFolder = folder.path();
  const BatchOutcome run = runBatch(call);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
  EXPECT_EQ(lines(run.err),
            (std::vector<std::string>{"[ 33%] Processing: a.xlsx", "[ 66%] Processing: b.xlsx",
                                      "[100%] Processing: c.xlsx"}));
  EXPECT_EQ(lines(run.out).size(), 3U);
}

// --quiet: no progress line, but the report of a file that fails comes as
// always, and so do the saved results' paths.
TEST_F(BatchOutput, QuietLeavesOutTheProgressOnly) {
  folder.writeFile("broken.xlsx", "not a workbook");
  BatchCall call;
  call.arguments = {"--rule",
                    "numbers",
                    "--quiet",
                    "--out-dir",
                    folder.path("out"),
                    folder.path("a.xlsx"),
                    folder.path("broken.xlsx"),
                    folder.path("c.xlsx")};
  call.workingFolder = folder.path();
  const BatchOutcome run = runBatch(call);
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_EQ(run.err.find("%]"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Application Error (Processing: broken.xlsx)\nCannot open 'broken.xlsx'"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(lines(run.out), (std::vector<std::string>{folder.path("out/a_Extracted.xlsx"),
                                                      folder.path("out/c_Extracted.xlsx")}));
}

// Both streams on one terminal, as a user runs it: every printed result path
// starts a line of its own, not the end of the progress line.
TEST_F(BatchOutput, OnATerminalTheProgressLineIsEndedBeforeAPathIsPrinted) {
  std::vector<std::string> argv = {batchProgram()};
  for (const std::string& argument : arguments()) argv.push_back(argument);
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  std::string shown;
  char buffer[4096];
  for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, got);
  int status = 0;
  waitpid(child, &status, 0);
  ::close(terminal);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_NE(shown.find("\r\033[K[ 33%] Processing: a.xlsx"), std::string::npos) << shown;
  for (const char* name : {"a", "b", "c"}) {
    const std::string path = folder.path("out/" + std::string(name) + "_Extracted.xlsx");
    const std::size_t at = shown.find(path);
    ASSERT_NE(at, std::string::npos) << shown;
    // The clearing sequence, or the start of the output, stands right before it.
    EXPECT_TRUE(at == 0 || shown.compare(at - 4, 4, "\r\033[K") == 0 || shown[at - 1] == '\n')
        << "the path follows other text on its line: " << shown.substr(0, at);
  }
}

}  // namespace
}  // namespace gt::test
