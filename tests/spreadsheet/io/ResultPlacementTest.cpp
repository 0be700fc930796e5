// A finished file takes a result's name only where no file stands or where
// the very file seen when the name was chosen still stands; any other file
// there (another run's result, made meanwhile) stays and the name is refused.
// Temporary files name their maker, so a later run can tell which are left
// over from a process that is gone.

#include "spreadsheet/io/ResultPlacement.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "spreadsheet/io/FileNames.h"
#include "spreadsheet/io/OwnTempFiles.h"
#include "support/TestFolder.h"

namespace gt::sheet {
namespace {

using test::readFile;
using test::writeFile;

enum class AtTarget {
  Nothing,             // a free name
  SeenFile,            // the file seen when the name was chosen
  FileMadeMeanwhile,   // a file that was not there then
  SeenFileRewritten,   // the seen file, since written again (other size)
  SeenFileReplaced,    // another file renamed over the seen one
  NothingButSeenGone,  // the seen file has gone meanwhile
};

struct PlacementCase {
  const char* name;
  AtTarget target;
  Placement expected;
};

class PlaceFinishedFile : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceFinishedFile, TakesTheNameOnlyOverTheFileItSaw) {
  const PlacementCase& c = GetParam();
  const test::TestFolder folder;
  const std::string target = folder.path("Book_Extracted.csv");
  const std::string finished = folder.path(".finished");
  writeFile(finished, "the new result");
  FileIdentity seen;
  if (c.target != AtTarget::Nothing && c.target != AtTarget::FileMadeMeanwhile) {
    writeFile(target, "the earlier result");
    seen = identityOf(target);
  }
  if (c.target == AtTarget::FileMadeMeanwhile) writeFile(target, "another run's result");
  if (c.target == AtTarget::SeenFileRewritten) writeFile(target, "another run's result");
  if (c.target == AtTarget::SeenFileReplaced) {
    writeFile(folder.path("other"), "another run's result");
    std::rename(folder.path("other").c_str(), target.c_str());
  }
  if (c.target == AtTarget::NothingButSeenGone) std::remove(target.c_str());
  const std::string before = readFile(target);

  EXPECT_EQ(placeFinishedFile(finished, target, seen, EarlierFile::Overwrite, "Cannot save: "),
            c.expected);
  if (c.expected == Placement::Placed) {
    EXPECT_EQ(readFile(target), "the new result");
    EXPECT_FALSE(identityOf(finished).exists);
  } else {
    EXPECT_EQ(readFile(target), before) << "the other file stays";
    EXPECT_EQ(readFile(finished), "the new result") << "the finished file waits for a name";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PlaceFinishedFile,
    testing::Values(
        PlacementCase{"FreeName", AtTarget::Nothing, Placement::Placed},
        PlacementCase{"SeenFile", AtTarget::SeenFile, Placement::Placed},
        PlacementCase{"MadeMeanwhile", AtTarget::FileMadeMeanwhile, Placement::NameTaken},
        PlacementCase{"SeenRewritten", AtTarget::SeenFileRewritten, Placement::NameTaken},
        PlacementCase{"SeenReplaced", AtTarget::SeenFileReplaced, Placement::NameTaken},
        PlacementCase{"SeenGone", AtTarget::NothingButSeenGone, Placement::Placed}),
    [](const auto& info) { return std::string(info.param.name); });

// The pid of a process that has ended.
std::string endedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return std::to_string(child);
}

TEST(TempFileNames, TellWhetherTheirMakerIsGone) {
  const test::TestFolder folder;
  const std::string ours = fileNameOf(tempFilePatternBeside(folder.path("Book.xlsx")));
  // ".Book.xlsx.glyphtrawl-PID-BOOT-START-XXXXXX"
  const std::size_t pidStart = ours.find("glyphtrawl-") + 11;
  const std::size_t pidEnd = ours.find('-', pidStart);
  const std::size_t bootEnd = ours.find('-', pidEnd + 1);
  std::string running = ours;
  running.replace(running.size() - 6, 6, "a1B2c3");
  std::string gone = running;
  gone.replace(pidStart, pidEnd - pidStart, endedProcess());
  std::string otherBoot = running;
  otherBoot.replace(pidEnd + 1, bootEnd - pidEnd - 1, "00000000");
  std::string otherStart = running;
  otherStart.replace(bootEnd + 1, running.size() - 7 - bootEnd - 1, "1");

  EXPECT_EQ(makerOfTempName(running), TempFileMaker::Running) << running;
  EXPECT_EQ(makerOfTempName(gone), TempFileMaker::Gone) << gone;
  EXPECT_EQ(makerOfTempName(otherStart), TempFileMaker::Gone) << "the pid was taken again";
  EXPECT_EQ(makerOfTempName(otherBoot), TempFileMaker::OfAnotherBoot) << otherBoot;
  for (const std::string& notOurs :
       {std::string("Book.xlsx"), std::string(".Book.xlsx.glyphtrawl-aBc123"), running.substr(1),
        running + "x", running.substr(0, running.size() - 1),
        std::string(".notes.glyphtrawl-1-2-3"),
        std::string(".x.glyphtrawl-12-abcdef12-34-ab/c12")}) {
    EXPECT_EQ(makerOfTempName(notOurs), TempFileMaker::NotOurs) << notOurs;
  }
}

}  // namespace
}  // namespace gt::sheet
