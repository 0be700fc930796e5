// The running-instance warning and the two availability checks: what they
// find in a process table, and the exact boxes they show.

#include "job/Instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Failure.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"
#include "support/TestNames.h"

extern char** environ;

namespace gt::sheet {
namespace {
namespace fs = std::filesystem;

// --- the process table ------------------------------------------------------

struct FakeProcess {
  std::string folder;  // the entry's name under the table
  std::optional<std::string> comm;
  std::optional<std::string> exe;  // symbolic link target
  std::optional<std::string> uidLine;
};

class FakeProcessTable {
 public:
  void add(const FakeProcess& process) {
    root_.makeFolder(process.folder);
    if (process.comm) root_.writeFile(process.folder + "/comm", *process.comm + "\n");
    if (process.exe) root_.link(process.folder + "/exe", *process.exe);
    if (process.uidLine) {
      root_.writeFile(process.folder + "/status", "Name:\tx\nState:\tS (sleeping)\n" +
                                                      *process.uidLine + "\nGid:\t0\t0\t0\t0\n");
    }
  }
  const std::string& path() const { return root_.path(); }

 private:
  test::TestFolder root_;
};

std::string uidLine(uid_t real, uid_t effective) {
  return "Uid:\t" + std::to_string(real) + "\t" + std::to_string(effective) + "\t" +
         std::to_string(effective) + "\t" + std::to_string(effective);
}

struct ProcessCase {
  std::string name;
  std::vector<FakeProcess> processes;
  bool expected;
};

void PrintTo(const ProcessCase& c, std::ostream* out) {
  *out << c.name;
}

class ProcessTableTest : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(ProcessTableTest, FindsTheUsersOwnOfficeProcess) {
  FakeProcessTable table;
  for (const FakeProcess& process : GetParam().processes) table.add(process);
  EXPECT_EQ(isExcelRunning(table.path()), GetParam().expected);
}

const uid_t kMe = getuid();
const uid_t kOther = getuid() + 1000;
const std::string kOfficeProgram = "/usr/lib/libreoffice/program/soffice.bin";

INSTANTIATE_TEST_SUITE_P(
    Tables, ProcessTableTest,
    ::testing::Values(
        ProcessCase{"empty table", {}, false},
        ProcessCase{"own office process",
                    {{"412", "soffice.bin", kOfficeProgram, uidLine(kMe, kMe)}},
                    true},
        ProcessCase{"another user's office process",
                    {{"412", "soffice.bin", kOfficeProgram, uidLine(kOther, kOther)}},
                    false},
        ProcessCase{"real user decides, not effective",
                    {{"412", "soffice.bin", kOfficeProgram, uidLine(kOther, kMe)}},
                    false},
        ProcessCase{"found among others",
                    {{"1", "init", "/sbin/init", uidLine(kOther, kOther)},
                     {"77", "bash", "/bin/bash", uidLine(kMe, kMe)},
                     {"78", "soffice.bin", kOfficeProgram, uidLine(kOther, kOther)},
                     {"900", "soffice.bin", kOfficeProgram, uidLine(kMe, kMe)}},
                    true},
        ProcessCase{
            "the launcher is not the office",
            {{"412", "soffice", "/usr/lib/libreoffice/program/oosplash", uidLine(kMe, kMe)},
             {"413", "oosplash", "/usr/lib/libreoffice/program/oosplash", uidLine(kMe, kMe)}},
            false},
        ProcessCase{"renamed thread, office program",
                    {{"412", "gmain", kOfficeProgram, uidLine(kMe, kMe)}},
                    true},
        ProcessCase{"office program replaced while running",
                    {{"412", std::nullopt, kOfficeProgram + " (deleted)", uidLine(kMe, kMe)}},
                    true},
        ProcessCase{"name that only begins alike",
                    {{"412", "soffice.binx", "/opt/x/soffice.binx", uidLine(kMe, kMe)}},
                    false},
        ProcessCase{"not a process folder",
                    {{"self", "soffice.bin", kOfficeProgram, uidLine(kMe, kMe)}},
                    false},
        ProcessCase{"process gone before its status was read",
                    {{"412", "soffice.bin", kOfficeProgram, std::nullopt}},
                    false},
        ProcessCase{"status without a user line",
                    {{"412", "soffice.bin", kOfficeProgram, "Gid:\t0"}},
                    false}),
    [](const auto& info) { return test::testName(info.param.name); });

TEST(IsExcelRunningTest, MissingProcessTableCountsAsNotRunning) {
  EXPECT_FALSE(isExcelRunning("/nonexistent/proc"));
}

// A real process named soffice.bin (a copy of sleep) in the real table.
TEST(IsExcelRunningTest, SeesARealProcessOfThatName) {
  const test::TestFolder folder;
  const std::string program = folder.path("soffice.bin");
  fs::copy_file("/bin/sleep", program);
  std::string programArg = program;
  std::string seconds = "30";
  char* argv[] = {programArg.data(), seconds.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
  bool seen = false;
  for (int attempt = 0; attempt < 100 && !seen; ++attempt) {
    seen = isExcelRunning();
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(seen);
}

// --- the boxes ----------------------------------------------------------------

using test::ScriptedDialogs;

const std::string kWarning =
    "Excel may be open. It is recommended that you close Excel first.\r"
    "Use Ctrl+Alt+Del > Task Manager > EXCEL.EXE if necessary.\r\n\r\n"
    "Would you like to proceed anyway?";

TEST(CancelIfExcelOpenTest, NothingRunningShowsNothingAndGoesOn) {
  ScriptedDialogs dialogs;
  dialogs.unscriptedAnswer = Answer::No;
  EXPECT_FALSE(cancelIfExcelOpen(dialogs, false));
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(CancelIfExcelOpenTest, OnlyYesLetsTheJobGoOn) {
  for (Answer answer : {Answer::Yes, Answer::No, Answer::Cancel, Answer::Ok}) {
    ScriptedDialogs dialogs;
    dialogs.boxAnswers = {answer};
    EXPECT_EQ(cancelIfExcelOpen(dialogs, true), answer != Answer::Yes);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, kWarning);
    EXPECT_EQ(dialogs.boxes[0].buttons, Buttons::YesNo);
    EXPECT_EQ(dialogs.boxes[0].icon, Icon::None);
    EXPECT_EQ(dialogs.boxes[0].title, "Glyphtrawl");
    EXPECT_TRUE(dialogs.prompts.empty());
  }
}

enum class Creation { Succeeds, Throws, YieldsNothing };

class ScriptedFactory : public ApplicationFactory {
 public:
  explicit ScriptedFactory(Creation creation) : creation_(creation) {}
  std::unique_ptr<Application> create() override {
    ++calls;
    if (creation_ == Creation::Throws) throw Failure("no writable temporary folder");
    if (creation_ == Creation::YieldsNothing) return nullptr;
    return EngineFactory().create();
  }
  int calls = 0;

 private:
  Creation creation_;
};

const std::string kAdvice =
    "Error 842001. A normal instance of Excel could not be created.\r\n\r\n"
    "1. Please make sure Excel is installed on this computer.\r\n\r\n"
    "2. Please open Excel normally and make sure a blank spreadsheet opens immediately without "
    "any interrupting window (such as an Excel file recovery window).\r\n\r\n"
    "3. Please make sure that when you double-click on a XLS or XLSX file that Excel opens "
    "normally without any interrupting messages.\r\n\r\n"
    "4. All versions of Excel are supported by this software except for the rare Excel Starter "
    "and Student editions.";

const std::string kNotInstalled =
    "Excel is not installed on this computer. You need to have it installed to use this software "
    "without error.";

struct CheckCase {
  std::string name;
  bool (*check)(ApplicationFactory&, Dialogs&);
  Creation creation;
  bool expected;
  std::optional<std::string> message;
};

void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.name;
}

class AvailabilityCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AvailabilityCheckTest, CreatesOnceAndTellsWhatFailed) {
  const CheckCase& c = GetParam();
  ScriptedFactory factory(c.creation);
  ScriptedDialogs dialogs;
  EXPECT_EQ(c.check(factory, dialogs), c.expected);
  EXPECT_EQ(factory.calls, 1);
  EXPECT_TRUE(dialogs.prompts.empty());
  if (!c.message) {
    EXPECT_TRUE(dialogs.boxes.empty());
    return;
  }
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, *c.message);
  EXPECT_EQ(dialogs.boxes[0].buttons, Buttons::Ok);
  EXPECT_EQ(dialogs.boxes[0].icon, Icon::None);
  EXPECT_EQ(dialogs.boxes[0].title, "Glyphtrawl");
}

INSTANTIATE_TEST_SUITE_P(
    Checks, AvailabilityCheckTest,
    ::testing::Values(
        CheckCase{"startup engine works", checkExcelInstance, Creation::Succeeds, true,
                  std::nullopt},
        CheckCase{"startup creation fails", checkExcelInstance, Creation::Throws, false, kAdvice},
        CheckCase{"startup creation yields nothing", checkExcelInstance, Creation::YieldsNothing,
                  false, kAdvice},
        CheckCase{"job engine works", SaveResultsAsExcelFileIsExcelInstalled, Creation::Succeeds,
                  true, std::nullopt},
        CheckCase{"job creation fails", SaveResultsAsExcelFileIsExcelInstalled, Creation::Throws,
                  false, kNotInstalled},
        CheckCase{"job creation yields nothing", SaveResultsAsExcelFileIsExcelInstalled,
                  Creation::YieldsNothing, false, kNotInstalled}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace gt::sheet
