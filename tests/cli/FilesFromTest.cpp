// glyphtrawl-batch --files-from: paths listed one a line or NUL-separated
// (-0), read from a file or from standard input as `find ... -print0 |
// glyphtrawl-batch --files-from - -0` gives them; names with spaces, and with
// newlines in a NUL list. A list that cannot be read is reported and nothing
// is done.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/BatchProgram.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"

namespace gt {
namespace {

using namespace gt::test;

constexpr int kAllSaved = 0;
constexpr int kFailureReported = 1;
constexpr int kUsageError = 2;

// As find -print0 writes it: each name ends in a NUL.
std::string nulList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  return list;
}

class FilesFrom : public ::testing::Test {
 protected:
  FilesFrom() {
    in.makeFolder("sub dir");
    out.makeFolder("out");
    for (const auto& [name, text] : kBooks)
      writeWorkbook(in.path(name), {{"Data", {{1, 1, text}}}});
  }

  BatchOutcome run(std::vector<std::string> arguments, std::optional<std::string> input = {}) {
    arguments.insert(arguments.begin(), {"--rule", "numbers", "--out-dir", outDir()});
    BatchCall call;
    call.arguments = arguments;
    call.workingFolder = in.path();
    call.standardInput = std::move(input);
    return runBatch(call);
  }
  std::string outDir() const { return out.path("out"); }
  std::string resultOf(const std::string& stem) const {
    return outDir() + "/" + stem + "_Extracted.xlsx";
  }

  // Each workbook's one cell holds a digit of its own.
  static inline const std::vector<std::pair<std::string, std::string>> kBooks = {
      {"first.xlsx", "f0"},
      {"plain.xlsx", "p1"},
      {"with space.xlsx", "w 2"},
      {"sub dir/inner.xlsx", "i3"},
      {"new\nline.xlsx", "n4"}};

  TestFolder in;
  TestFolder out;
};

struct ListCase {
  const char* label;
  bool nulSeparated;
  bool fromStandardInput;
};

void PrintTo(const ListCase& c, std::ostream* out) {
  *out << c.label;
}

class FilesFromList : public FilesFrom, public ::testing::WithParamInterface<ListCase> {};

// A path given on the command line comes first, then the listed ones in
// list order; blank lines and a line's carriage return (a list made on
// Windows) are no part of a name.
TEST_P(FilesFromList, EveryListedFileIsExtractedInListOrder) {
  const ListCase& c = GetParam();
  const std::string list =
      c.nulSeparated
          ? nulList({"plain.xlsx", "with space.xlsx", "new\nline.xlsx", "sub dir/inner.xlsx"})
          : "plain.xlsx\nwith space.xlsx\r\n\nsub dir/inner.xlsx\n";
  std::string listArgument = "-";
  if (!c.fromStandardInput) {
    listArgument = out.path("list");
    writeFile(listArgument, list);
  }
  std::vector<std::string> arguments = {"--files-from", listArgument};
  if (c.nulSeparated) arguments.push_back("-0");
  arguments.push_back("first.xlsx");

  const BatchOutcome outcome =
      run(arguments, c.fromStandardInput ? std::optional<std::string>(list) : std::nullopt);
  ASSERT_EQ(outcome.exitStatus, kAllSaved) << outcome.err;
  std::vector<std::string> expected = {resultOf("first"), resultOf("plain"),
                                       resultOf("with space")};
  if (c.nulSeparated) expected.push_back(resultOf("new\nline"));
  expected.push_back(resultOf("inner"));
  std::string printed;
  for (const std::string& path : expected) printed += path + "\n";
  EXPECT_EQ(outcome.out, printed);
  EXPECT_EQ(readWorkbookTexts(resultOf("with space")),
            (std::vector<SheetTexts>{{"Data", {{{1, 1}, "2"}}}}));
  EXPECT_EQ(readWorkbookTexts(resultOf("inner")),
            (std::vector<SheetTexts>{{"Data", {{{1, 1}, "3"}}}}));
  if (c.nulSeparated) {
    EXPECT_EQ(readWorkbookTexts(resultOf("new\nline")),
              (std::vector<SheetTexts>{{"Data", {{{1, 1}, "4"}}}}));
  }
}

INSTANTIATE_TEST_SUITE_P(NewlineAndNul, FilesFromList,
                         ::testing::Values(ListCase{"LinesFromAFile", false, false},
                                           ListCase{"LinesFromStandardInput", false, true},
                                           ListCase{"NulFromAFile", true, false},
                                           ListCase{"NulFromStandardInput", true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// find -print0 over a large tree gives far more paths than a command line
// holds; the list is read to its end whatever its length.
TEST_F(FilesFrom, ALongListIsReadToItsEnd) {
  // Long names for one file, so the list is long and the job short.
  std::string detour;
  for (int step = 0; step < 100; ++step) detour += "sub dir/../";
  std::vector<std::string> names;
  for (std::size_t size = 0; size < 256 * 1024; size += detour.size() + 11) {
    names.push_back(detour + "plain.xlsx");
  }
  names.push_back("with space.xlsx");
  const BatchOutcome outcome = run({"--files-from", "-", "-0"}, nulList(names));
  ASSERT_EQ(outcome.exitStatus, kAllSaved) << outcome.err.substr(0, 2000);
  // The same file listed again and again is read once.
  EXPECT_EQ(outcome.out, resultOf("plain") + "\n" + resultOf("with space") + "\n");
}

TEST_F(FilesFrom, AListThatCannotBeReadIsReportedAndNothingIsDone) {
  const std::vector<std::pair<std::string, std::string>> lists = {
      {"no such list.txt", "cannot be read (No such file or directory)"},
      {"sub dir", "cannot be read"}};
  for (const auto& [list, reason] : lists) {
    SCOPED_TRACE(list);
    const BatchOutcome outcome = run({"--files-from", list, "plain.xlsx"});
    EXPECT_EQ(outcome.exitStatus, kFailureReported);
    EXPECT_NE(outcome.err.find("The list of files '" + list + "' " + reason), std::string::npos)
        << outcome.err;
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    EXPECT_TRUE(entriesOf(outDir()).empty());
  }
}

TEST_F(FilesFrom, NulSeparationWithoutAListIsAUsageError) {
  const BatchOutcome outcome = run({"-0", "plain.xlsx"});
  EXPECT_EQ(outcome.exitStatus, kUsageError);
  EXPECT_NE(outcome.err.find("-0 needs --files-from"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("usage: glyphtrawl-batch --rule RULE"), std::string::npos)
      << outcome.err;
  EXPECT_TRUE(entriesOf(outDir()).empty());
}

}  // namespace
}  // namespace gt
