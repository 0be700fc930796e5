// Runs of glyphtrawl-batch that once lost a user's data or reported a
// failure as success. Each row builds its files, runs the real program, and
// checks that exactly the expected files changed: every input and every
// earlier result that should stay is byte for byte (and permission for
// permission) as it was, every new result is complete, and the exit status and
// message say what happened.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FolderSnapshot.h"
#include "support/BatchProgram.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::hardening {
namespace {

using namespace gt::test;

// The folders of one row: in/ for inputs, out/ for results.
struct Tree {
  TestFolder root;
  std::string in = root.path("in");
  std::string out = root.path("out");

  Tree() {
    mkdir(in.c_str(), 0755);
    mkdir(out.c_str(), 0755);
  }
  std::string input(const std::string& name) const { return in + "/" + name; }
  std::string output(const std::string& name) const { return out + "/" + name; }
};

// A workbook of one sheet "Data" with one text in A1.
void writeBook(const std::string& path, const std::string& a1) {
  writeWorkbook(path, {{"Data", {{1, 1, a1}}}});
}

// The texts of every sheet of a saved result, as "Sheet!row,column=text" lines.
std::vector<std::string> resultTexts(const std::string& path) {
  std::vector<std::string> lines;
  for (const SheetTexts& sheet : readWorkbookTexts(path)) {
    for (const auto& [address, text] : sheet.texts) {
      lines.push_back(sheet.name + "!" + std::to_string(address.first) + "," +
                      std::to_string(address.second) + "=" + text);
    }
  }
  return lines;
}

struct Expected {
  int exitStatus = 0;            // -1: the run was killed
  std::vector<std::string> out;  // the printed result paths, relative to the tree's root
  std::vector<std::string> errFragments;
  // Files of in/ and out/ (relative to the root) that may change or appear,
  // each with the texts it must hold ("" for "do not look inside").
  std::map<std::string, std::vector<std::string>> results;
};

struct Row {
  const char* name;
  // Builds the files and returns the call.
  std::function<BatchCall(Tree&)> setUp;
  Expected expected;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

// The program's output lines, paths relative to root.
std::vector<std::string> relativeLines(const std::string& text, const std::string& root) {
  std::vector<std::string> relative = lines(text);
  for (std::string& line : relative) {
    if (line.starts_with(root + "/")) line.erase(0, root.size() + 1);
  }
  return relative;
}

BatchCall call(std::vector<std::string> arguments) {
  BatchCall made;
  made.arguments = std::move(arguments);
  return made;
}

// A book and yesterday's result of it, and a call whose rule arguments the
// program refuses.
std::function<BatchCall(Tree&)> refusedRule(std::vector<std::string> ruleArguments) {
  return [ruleArguments](Tree& t) {
    writeBook(t.input("Book.xlsx"), "ABCDEF");
    writeFile(t.output("Book_Extracted.xlsx"), "yesterday's result");
    std::vector<std::string> arguments = ruleArguments;
    arguments.insert(arguments.end(), {"--out-dir", t.out, t.input("Book.xlsx")});
    return call(arguments);
  };
}

const Row kRows[] = {
    {"CountZeroTouchesNothing",
     refusedRule({"--rule", "first", "--param", "0"}),
     {2, {}, {"Enter a whole number from 1 to 32767."}, {}}},
    {"CountAbcTouchesNothing",
     refusedRule({"--rule", "7", "--param", "abc"}),
     {2, {}, {"Enter a whole number from 1 to 32767."}, {}}},
    {"CountBelowOneHalfTouchesNothing",
     refusedRule({"--rule", "first", "--param", "0.4"}),
     {2, {}, {"Enter a whole number from 1 to 32767."}, {}}},
    {"MissingParamTouchesNothing",
     refusedRule({"--rule", "after-text"}),
     {2, {}, {"needs --param"}, {}}},
    {"SameNameFromTwoFoldersKeepsBothResults",
     [](Tree& t) {
       mkdir(t.input("jan").c_str(), 0755);
       mkdir(t.input("feb").c_str(), 0755);
       writeBook(t.input("jan/Book.xlsx"), "j1");
       writeBook(t.input("feb/Book.xlsx"), "f2");
       return call({"--rule", "numbers", "--out-dir", t.out, t.input("jan/Book.xlsx"),
                    t.input("feb/Book.xlsx")});
     },
     {0,
      {"out/Book_Extracted.xlsx", "out/Book_Extracted (2).xlsx"},
      {},
      {{"out/Book_Extracted.xlsx", {"Data!1,1=1"}},
       {"out/Book_Extracted (2).xlsx", {"Data!1,1=2"}}}}},
    {"UnreadableInputKeepsItsEarlierResult",
     [](Tree& t) {
       writeFile(t.input("Broken.xlsx"), "not a workbook");
       writeFile(t.output("Broken_Extracted.xlsx"), "yesterday's result");
       return call({"--rule", "numbers", "--out-dir", t.out, t.input("Broken.xlsx")});
     },
     {1, {}, {"Cannot open 'Broken.xlsx'"}, {}}},
    {"UnreadableInputKeepsTheEarlierCombinedResult",
     [](Tree& t) {
       writeBook(t.input("Good.xlsx"), "g1");
       writeFile(t.input("Broken.xlsx"), "not a workbook");
       writeFile(t.output("combined.xlsx"), "yesterday's result");
       return call({"--rule", "numbers", "--combined", "--out-dir", t.out, t.input("Good.xlsx"),
                    t.input("Broken.xlsx")});
     },
     {1, {}, {"Cannot open 'Broken.xlsx'", "The combined result was not saved"}, {}}},
    {"KilledMidwayKeepsTheEarlierResultOfTheFileInHand",
     [](Tree& t) {
       writeBook(t.input("A.xlsx"), "a1");
       // An Excel 4.0 workbook, which only LibreOffice reads: its BOF record.
       writeFile(t.input("B.xls"), std::string("\x09\x04\x06\0\0\0\0\x01\0\0\x0a\0\0\0", 14));
       writeFile(t.output("A_Extracted.xlsx"), "yesterday's result");
       writeFile(t.output("B_Extracted.xls"), "yesterday's result");
       // A converter that never finishes: the run is killed while it waits,
       // and the converter ends with it.
       const std::string fake = t.root.path("soffice");
       writeFile(fake, "#!/bin/sh\nwhile kill -0 $PPID 2>/dev/null; do sleep 0.1; done\n");
       chmod(fake.c_str(), 0755);
       BatchCall made =
           call({"--rule", "numbers", "--out-dir", t.out, t.input("A.xlsx"), t.input("B.xls")});
       made.environment = {{"GLYPHTRAWL_SOFFICE", fake}, {"GLYPHTRAWL_SOFFICE_TIMEOUT", "600"}};
       made.timeLimit = std::chrono::seconds(5);
       return made;
     },
     {-1, {"out/A_Extracted.xlsx"}, {}, {{"out/A_Extracted.xlsx", {"Data!1,1=1"}}}}},
    {"CombinedResultOfACsvFirstFileKeepsEverySheet",
     [](Tree& t) {
       writeFile(t.input("first.csv"), "a1,b2\n");
       writeBook(t.input("Book.xlsx"), "c3");
       writeFile(t.output("combined.csv"), "yesterday's result");
       return call({"--rule", "numbers", "--combined", "--out-dir", t.out, t.input("first.csv"),
                    t.input("Book.xlsx")});
     },
     {0,
      {"out/combined.xlsx"},
      {"saved as combined.xlsx"},
      {{"out/combined.xlsx", {"Book_Data!1,1=3", "first_first!1,1=1", "first_first!1,2=2"}}}}},
    {"AResultNeverReplacesALaterInput",
     [](Tree& t) {
       writeBook(t.input("Book.xlsx"), "b1");
       writeBook(t.input("Book_Extracted.xlsx"), "e2");
       return call(
           {"--rule", "numbers", "--beside", t.input("Book.xlsx"), t.input("Book_Extracted.xlsx")});
     },
     {0,
      {"in/Book_Extracted (2).xlsx", "in/Book_Extracted_Extracted.xlsx"},
      {},
      {{"in/Book_Extracted (2).xlsx", {"Data!1,1=1"}},
       {"in/Book_Extracted_Extracted.xlsx", {"Data!1,1=2"}}}}},
    {"ANameWithoutExtensionTakesItsFormatsOne",
     [](Tree& t) {
       mkdir(t.input("v1.2").c_str(), 0755);
       writeBook(t.input("v1.2/noext.xlsx"), "n1");
       rename(t.input("v1.2/noext.xlsx").c_str(), t.input("v1.2/noext").c_str());
       return call({"--rule", "numbers", "--beside", t.input("v1.2/noext")});
     },
     {0, {"in/v1.2/noext_Extracted.xlsx"}, {}, {{"in/v1.2/noext_Extracted.xlsx", {"Data!1,1=1"}}}}},
    {"AWriteProtectedFolderStaysSoAndKeepsItsFiles",
     [](Tree& t) {
       writeBook(t.input("Book.xlsx"), "b1");
       writeFile(t.output("Book_Extracted.xlsx"), "yesterday's result");
       chmod(t.out.c_str(), 0555);
       chmod(t.root.path().c_str(), 0755);
       chmod(t.in.c_str(), 0755);
       chmod(t.input("Book.xlsx").c_str(), 0644);
       BatchCall made = call({"--rule", "numbers", "--out-dir", t.out, t.input("Book.xlsx")});
       // Root writes into any folder: the program runs as "nobody" then.
       made.asNobody = geteuid() == 0;
       return made;
     },
     // Found before any file is read: a usage error naming the folder.
     {2, {}, {"the output folder '", "/out' cannot be written to (Permission denied)"}, {}}},
};

class KeepResults : public testing::TestWithParam<Row> {};

TEST_P(KeepResults, OnlyTheExpectedFilesChange) {
  const Row& row = GetParam();
  Tree tree;
  const BatchCall made = row.setUp(tree);
  const FolderSnapshot before = snapshotOf(tree.root.path());
  struct stat outBefore {};
  stat(tree.out.c_str(), &outBefore);

  const BatchOutcome run = runBatch(made);

  const Expected& expected = row.expected;
  if (expected.exitStatus == -1) {
    EXPECT_TRUE(run.timedOut) << "the run ended by itself: " << run.err;
  } else {
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, expected.exitStatus) << run.err;
  }
  std::vector<std::string> printed = relativeLines(run.out, tree.root.path());
  EXPECT_EQ(printed, expected.out);
  for (const std::string& fragment : expected.errFragments) {
    EXPECT_NE(run.err.find(fragment), std::string::npos) << fragment << " in:\n" << run.err;
  }
  struct stat outAfter {};
  stat(tree.out.c_str(), &outAfter);
  EXPECT_EQ(outAfter.st_mode, outBefore.st_mode) << "the output folder's rights changed";

  FolderSnapshot after = snapshotOf(tree.root.path());
  for (const auto& [name, texts] : expected.results) {
    ASSERT_EQ(after.count(name), 1U) << name << " was not saved";
    if (!texts.empty()) {
      EXPECT_EQ(resultTexts(tree.root.path(name)), texts) << name;
    }
    after.erase(name);
  }
  FolderSnapshot unchanged = before;
  for (const auto& [name, texts] : expected.results) unchanged.erase(name);
  // A run that is killed may leave its hidden temporary file, which never
  // looks like a result.
  std::erase_if(after, [&](const auto& entry) {
    return expected.exitStatus == -1 && entry.first.find(".glyphtrawl-") != std::string::npos;
  });
  EXPECT_EQ(after, unchanged) << "a file changed that should have stayed as it was";
  chmod(tree.out.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Runs, KeepResults, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A CSV result is written as its input was: no byte order mark when it had
// none, its separator and its line ends.
TEST(KeepResultsText, ACsvResultKeepsItsInputsBytesForm) {
  Tree tree;
  writeFile(tree.input("list.csv"), "Name;Code\nAnn;A-1\n");
  const BatchOutcome run =
      runBatch(call({"--rule", "alphanumeric", "--out-dir", tree.out, tree.input("list.csv")}));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(readFile(tree.output("list_Extracted.csv")), "Name;Code\nAnn;A1\n");
}

}  // namespace
}  // namespace gt::hardening
