#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "FileListFakes.h"
#include "core/Failure.h"
#include "filelist/FolderScan.h"
#include "support/TestFolder.h"

namespace gt::test {
namespace {

using Paths = std::vector<std::string>;

class FolderScan : public ::testing::Test {
 protected:
  Paths scan(const std::string& folder, const std::string& pattern = "*.*") {
    return ListFilesInFolderTree(folder, pattern, reports);
  }
  // Paths below the tree's root, for readable expectations.
  Paths relative(const Paths& paths) const {
    Paths result;
    for (const std::string& path : paths) {
      result.push_back(path.substr(tree.path().size() + 1));
    }
    return result;
  }

  TestFolder tree;
  RecordedReports reports;
};

TEST_F(FolderScan, FilesOfTheFolderFirstThenEachLevelInTurn) {
  for (const char* name : {"R/r.xls", "R/C/c.xls", "R/A/a.xls", "R/A/B/b.xls", "R/C/D/d.xls"}) {
    tree.writeFile(name);
  }
  EXPECT_EQ(relative(scan(tree.path("R"))),
            (Paths{"R/r.xls", "R/A/a.xls", "R/C/c.xls", "R/A/B/b.xls", "R/C/D/d.xls"}));
  EXPECT_TRUE(reports.reports.empty());
}

TEST_F(FolderScan, NamesWithinAFolderStandInIndexOrderWithoutRegardToCase) {
  for (const char* name : {"b.xls", "A.xls", "a2.xls", "C.xls"}) {
    tree.writeFile(std::string("R/") + name);
  }
  EXPECT_EQ(relative(scan(tree.path("R"))), (Paths{"R/A.xls", "R/a2.xls", "R/b.xls", "R/C.xls"}));
}

TEST_F(FolderScan, ATrailingSeparatorOnTheChosenFolderIsTidiedAway) {
  tree.writeFile("R/S/s.xls");
  EXPECT_EQ(scan(tree.path("R") + "/"), (Paths{tree.path("R/S/s.xls")}));
}

TEST_F(FolderScan, TheExtensionPatternMatchesWithoutRegardToCase) {
  for (const char* name : {"R/BOOK.XLS", "R/book.xlsx", "R/notes.txt", "R/README", "R/x.Xls"}) {
    tree.writeFile(name);
  }
  EXPECT_EQ(relative(scan(tree.path("R"), "*.xls")),
            (Paths{"R/BOOK.XLS", "R/book.xlsx", "R/x.Xls"}));
  EXPECT_EQ(relative(scan(tree.path("R"), "*.*")),
            (Paths{"R/BOOK.XLS", "R/book.xlsx", "R/notes.txt", "R/README", "R/x.Xls"}));
}

TEST_F(FolderScan, TildeNamesAndWritableDotFilesAreLeftOut) {
  tree.writeFile("R/~$budget.xlsx");
  tree.writeFile("R/budget~.xlsx");
  tree.writeFile("R/.hidden.xlsx");
  tree.writeFile("R/.kept.xlsx");
  tree.chmod("R/.kept.xlsx", 0444);       // hidden and read-only: 35, not 34
  tree.writeFile("R/.cache/inner.xlsx");  // a hidden folder is scanned
  EXPECT_EQ(relative(scan(tree.path("R"))),
            (Paths{"R/.kept.xlsx", "R/budget~.xlsx", "R/.cache/inner.xlsx"}));
}

TEST_F(FolderScan, ASymbolicLinkLoopIsFollowedOnceAndTheScanEnds) {
  tree.writeFile("R/A/a.xls");
  tree.writeFile("R/r.xls");
  tree.link("R/A/up", "..");
  tree.link("R/A/self", ".");
  tree.link("R/A/again", "../A");
  EXPECT_EQ(relative(scan(tree.path("R"))), (Paths{"R/r.xls", "R/A/a.xls"}));
}

TEST_F(FolderScan, ALinkedFileIsAddedAndADanglingLinkIsNot) {
  tree.writeFile("elsewhere/target.xls");
  tree.makeFolder("R");
  tree.link("R/linked.xls", tree.path("elsewhere/target.xls"));
  tree.link("R/dangling.xls", tree.path("elsewhere/missing.xls"));
  EXPECT_EQ(relative(scan(tree.path("R"))), (Paths{"R/linked.xls"}));
}

TEST_F(FolderScan, FoldersWithUnsafeNamesAreNotScanned) {
  tree.writeFile("R/ok/ok.xls");
  tree.writeFile("R/ñandú café/n.xls");  // outside ASCII but expressible: scanned
  tree.writeFile("R/bad\x01name/ctl.xls");
  tree.writeFile("R/del\x7f/del.xls");
  tree.writeFile("R/what?/q.xls");
  tree.writeFile("R/bad\xff/invalid.xls");
  EXPECT_EQ(relative(scan(tree.path("R"))), (Paths{"R/ok/ok.xls", "R/ñandú café/n.xls"}));
}

TEST_F(FolderScan, AFolderPathOf260CharactersOrMoreIsNotExpanded) {
  // Folders of 50-character names until the path reaches the limit.
  std::string relativeFolder = "R";
  while (tree.path(relativeFolder).size() + 1 < 260) {
    relativeFolder += "/" + std::string(50, 'd');
  }
  tree.writeFile(relativeFolder + "/deep.xls");
  tree.writeFile(relativeFolder + "/below/hidden-by-limit.xls");
  const Paths found = scan(tree.path("R"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front(), tree.path(relativeFolder + "/deep.xls"));
}

TEST_F(FolderScan, AMissingFolderAddsNothingAndReportsNothing) {
  EXPECT_TRUE(scan(tree.path("nowhere")).empty());
  EXPECT_TRUE(reports.reports.empty());
}

TEST_F(FolderScan, EventsRunForEveryFolderOfTheScan) {
  for (const char* name : {"R/A/a.xls", "R/B/b.xls", "R/B/C/c.xls"}) {
    tree.writeFile(name);
  }
  int eventsRun = 0;
  Paths added;
  AddFilesFromFolderTree(
      tree.path("R"), "*.*", [&](const std::string& path) { added.push_back(path); }, reports,
      [&] { ++eventsRun; });
  EXPECT_EQ(added.size(), 3u);
  EXPECT_GE(eventsRun, 4);  // R, A, B and C at least once each
}

// Runs body in a child process without root's rights (root reads every
// folder), and returns what it printed, one line per path.
Paths runWithoutPrivileges(const std::function<Paths()>& body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    return {"pipe failed"};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(2);
    }
    std::string out;
    for (const std::string& line : body()) {
      out += line + "\n";
    }
    const bool written =
        ::write(pipeEnds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {"child failed"};
  }
  Paths lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST_F(FolderScan, AnUnreadableFolderIsSkippedQuietly) {
  tree.writeFile("R/open/o.xls");
  tree.writeFile("R/locked/l.xls");
  tree.writeFile("R/locked/inner/i.xls");
  tree.writeFile("R/z.xls");
  tree.chmod("", 0755);
  tree.chmod("R/locked", 0000);
  const std::string root = tree.path("R");
  const Paths lines = runWithoutPrivileges([&] {
    RecordedReports childReports;
    Paths found = ListFilesInFolderTree(root, "*.*", childReports);
    found.push_back("reports: " + std::to_string(childReports.reports.size()));
    return found;
  });
  EXPECT_EQ(relative(Paths(lines.begin(), lines.end() - (lines.empty() ? 0 : 1))),
            (Paths{"R/z.xls", "R/open/o.xls"}));
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "reports: 0");
}

TEST_F(FolderScan, ListingAnUnreadableFolderFailsWithPermissionDenied) {
  tree.writeFile("R/l.xls");
  tree.chmod("", 0755);
  tree.chmod("R", 0000);
  const std::string folder = tree.path("R");
  const Paths lines = runWithoutPrivileges([&]() -> Paths {
    try {
      GetFilesInFolder(folder, "*.*");
      return {"listed"};
    } catch (const Failure& failure) {
      return {std::to_string(failure.code())};
    }
  });
  EXPECT_EQ(lines, (Paths{"70"}));
}

TEST_F(FolderScan, FilesOfAFolderExcludeFoldersAndKeepHiddenOnes) {
  tree.writeFile("R/a.xls");
  tree.writeFile("R/.h.xls");
  tree.makeFolder("R/sub.xls");
  EXPECT_EQ(GetFilesInFolder(tree.path("R"), "*.xls"), (Paths{".h.xls", "a.xls"}));
  EXPECT_EQ(GetFilesInFolder(tree.path("R") + "/", "*.xls"), (Paths{".h.xls", "a.xls"}));
  EXPECT_TRUE(GetFilesInFolder(tree.path("missing"), "*.*").empty());
}

TEST_F(FolderScan, FileAttributesFollowTheScriptingRuntimesBits) {
  tree.writeFile("plain.xls");
  tree.writeFile("readonly.xls");
  tree.chmod("readonly.xls", 0444);
  tree.writeFile(".dot.xls");
  tree.writeFile(".dotro.xls");
  tree.chmod(".dotro.xls", 0444);
  tree.makeFolder("dir");
  tree.makeFolder(".dotdir");
  tree.link("link.xls", tree.path("plain.xls"));
  const std::pair<const char*, int> cases[] = {
      {"plain.xls", 32}, {"readonly.xls", 33}, {".dot.xls", 34},   {".dotro.xls", 35},
      {"dir", 16},       {".dotdir", 18},      {"link.xls", 1056}, {"missing", -1},
  };
  for (const auto& [name, attributes] : cases) {
    EXPECT_EQ(FileAttributes(tree.path(name)), attributes) << name;
  }
  EXPECT_TRUE(IsOpenableFile(tree.path("readonly.xls")));
  EXPECT_FALSE(IsOpenableFile(tree.path("dir")));
  EXPECT_FALSE(IsOpenableFile(tree.path("missing")));
}

TEST(Wildcard, MatchesAsThePlatformsFileMatchingDoes) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"BOOK.XLS", "*.xls", true},
      {"book.xlsx", "*.xls", true},
      {"book.xlsx", "*.xl*", true},
      {"README", "*.*", true},
      {"a.b.c", "*.*", true},
      {"README", "*.", true},
      {"a.txt", "*.", false},
      {"book1.xls", "book?.xls", true},
      {"book12.xls", "book?.xls", false},
      {"ÉTÉ.XLS", "été.xls", true},
      {"x.xls", "*.XLS", true},
      {"a*b.xls", "a*b.xls", true},
      {"budget", "b*t", true},
      {"budgets", "b*t", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

TEST(UnsafeCharacters, ControlCodesQuestionMarksAndInvalidBytes) {
  const std::pair<std::string, bool> cases[] = {
      {"plain", false},  {"ñandú", false},   {"日本", false},   {"tab\there", true}, {"q?", true},
      {"del\x7f", true}, {"c1\u0085", true}, {"bad\xff", true}, {"", false},
  };
  for (const auto& [name, unsafe] : cases) {
    EXPECT_EQ(HasUnsafeCharacters(name), unsafe) << name;
  }
}

}  // namespace
}  // namespace gt::test

namespace gt::test {
namespace {

TEST_F(FolderScan, AFailureInsideTheScanIsReportedUnderItsOwnLocatorAndTheScanGoesOn) {
  tree.writeFile("R/r.xls");
  tree.writeFile("R/A/a.xls");
  bool failedOnce = false;
  Paths added;
  AddFilesFromFolderTree(
      tree.path("R"), "*.*", [&](const std::string& path) { added.push_back(path); }, reports,
      [&] {
        if (!failedOnce) {
          failedOnce = true;
          throw Failure("Out of memory");
        }
      });
  ASSERT_EQ(reports.reports.size(), 1u);
  EXPECT_EQ(
      reports.reports[0].rfind(
          "Out of memory\r\nin Pellomar2021/08/31.AddFolder.GetSubDirectories2016 at line ", 0),
      0u);
  EXPECT_EQ(relative(added), (Paths{"R/r.xls", "R/A/a.xls"}));
}

}  // namespace
}  // namespace gt::test
