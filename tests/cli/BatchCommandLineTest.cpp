// glyphtrawl-batch run as a program on real workbook files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "support/BatchProgram.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt {
namespace {

using namespace gt::test;
namespace fs = std::filesystem;

constexpr int kAllSaved = 0;
constexpr int kFailureReported = 1;
constexpr int kUsageError = 2;

std::string cellReference(int row, int column) {
  std::string letters;
  for (int c = column; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters + std::to_string(row);
}

// The built-in codes a text or number cell of these tests can carry.
std::string builtinFormat(int id) {
  switch (id) {
    case 0:
      return "General";
    case 49:
      return "@";
    default:
      return "#" + std::to_string(id);
  }
}

// The number format code of a cell of the sheet at a 1-based tab position in a
// saved xlsx package: "General" for a cell without a style, nullopt for a
// cell that is not there.
std::optional<std::string> savedNumberFormat(const std::string& path, int sheetPosition, int row,
                                             int column) {
  const std::string sheetXml =
      readZipPart(path, "xl/worksheets/sheet" + std::to_string(sheetPosition) + ".xml");
  const std::regex cellPattern("<c r=\"" + cellReference(row, column) + "\"([^>]*)>");
  std::smatch cell;
  if (!std::regex_search(sheetXml, cell, cellPattern)) return std::nullopt;
  std::smatch style;
  const std::string attributes = cell[1];
  if (!std::regex_search(attributes, style, std::regex(" s=\"([0-9]+)\""))) return "General";
  const int styleIndex = std::stoi(style[1]);

  const std::string styles = readZipPart(path, "xl/styles.xml");
  const std::size_t xfsStart = styles.find("<cellXfs");
  const std::string cellXfs = styles.substr(xfsStart, styles.find("</cellXfs>") - xfsStart);
  const std::regex xfPattern("<xf [^>]*numFmtId=\"([0-9]+)\"");
  auto xf = std::sregex_iterator(cellXfs.begin(), cellXfs.end(), xfPattern);
  std::advance(xf, styleIndex);
  const int formatId = std::stoi((*xf)[1]);
  if (formatId < 164) return builtinFormat(formatId);
  std::smatch custom;
  const std::regex customPattern("<numFmt numFmtId=\"" + std::to_string(formatId) +
                                 "\" formatCode=\"([^\"]*)\"");
  if (std::regex_search(styles, custom, customPattern)) return custom[1].str();
  return "#" + std::to_string(formatId);
}

class Batch : public ::testing::Test {
 protected:
  Batch() { out.makeFolder("out"); }

  std::string outDir() const { return out.path("out"); }
  std::string input(const std::string& name, const std::vector<SheetContent>& sheets) {
    const std::string path = in.path(name);
    fs::create_directories(fs::path(path).parent_path());
    writeWorkbook(path, sheets);
    return path;
  }
  BatchOutcome run(const std::vector<std::string>& arguments) {
    BatchCall call;
    call.arguments = arguments;
    call.workingFolder = in.path();
    return runBatch(call);
  }

  TestFolder in;
  TestFolder out;
};

struct UsageCase {
  const char* label;
  std::vector<std::string> arguments;
};

void PrintTo(const UsageCase& c, std::ostream* out) {
  *out << c.label;
}

class UsageErrors : public Batch, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrors, ExitWithTwoAndTheUsageOnStandardError) {
  const BatchOutcome result = run(GetParam().arguments);
  EXPECT_EQ(result.exitStatus, kUsageError);
  EXPECT_TRUE(result.out.empty());
  EXPECT_NE(result.err.find("usage: glyphtrawl-batch --rule RULE"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    ::testing::Values(UsageCase{"NoArguments", {}}, UsageCase{"NoRule", {"--beside", "a.xlsx"}},
                      UsageCase{"UnknownRule", {"--rule", "digits", "--beside", "a.xlsx"}},
                      UsageCase{"RuleIndexTooLarge", {"--rule", "11", "--beside", "a.xlsx"}},
                      UsageCase{"NoSavePlace", {"--rule", "0", "a.xlsx"}},
                      UsageCase{"BothSavePlaces",
                                {"--rule", "0", "--beside", "--out-dir", ".", "a.xlsx"}},
                      UsageCase{"NoPath", {"--rule", "0", "--beside"}},
                      UsageCase{"MissingValue", {"--beside", "a.xlsx", "--rule"}},
                      UsageCase{"UnknownOption", {"--rule", "0", "--beside", "--fast", "a.xlsx"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Batch, HelpPrintsTheUsageAndEveryRuleName) {
  const BatchOutcome result = run({"--help"});
  EXPECT_EQ(result.exitStatus, kAllSaved);
  EXPECT_EQ(result.out.rfind("usage: glyphtrawl-batch --rule RULE", 0), 0U);
  for (const char* name :
       {"alphabet", "numbers", "alphanumeric", "non-alphanumeric", "characters", "after-text",
        "before-text", "first", "last", "from-position", "to-position"}) {
    EXPECT_NE(result.out.find(name), std::string::npos) << name;
  }
}

struct RuleRun {
  const char* label;
  std::string rule;  // as typed: a name or an index
  std::vector<std::string> parameter;
  CellTexts separate;
  // Where the combined file differs from a separate result.
  std::optional<CellTexts> combined = std::nullopt;
};

void PrintTo(const RuleRun& c, std::ostream* out) {
  *out << c.label;
}

// One source sheet with texts and a number shown through its format: the
// displayed text is what the rules see.
const std::vector<CellContent> kSourceCells = {
    {1, 1, "A1b2C3"},   {1, 2, 7.25, "$0.00"}, {2, 1, "Año 7"},
    {3, 3, "12-34-56"}, {4, 2, "ABC"},         {5, 1, 1234.5, "#,##0.0"},
};

class EveryRule : public Batch, public ::testing::WithParamInterface<RuleRun> {};

TEST_P(EveryRule, ResultsAtTheSourceAddressesInBothModes) {
  const RuleRun& c = GetParam();
  const std::string source = input("Sales.xlsx", {{"Data", kSourceCells}});
  const std::string before = readFile(source);
  std::vector<std::string> arguments = {"--rule", c.rule};
  arguments.insert(arguments.end(), c.parameter.begin(), c.parameter.end());
  arguments.insert(arguments.end(), {"--out-dir", outDir(), "Sales.xlsx"});

  const BatchOutcome separate = run(arguments);
  EXPECT_EQ(separate.exitStatus, kAllSaved) << separate.err;
  EXPECT_EQ(lines(separate.out), std::vector<std::string>{outDir() + "/Sales_Extracted.xlsx"});
  EXPECT_EQ(readWorkbookTexts(outDir() + "/Sales_Extracted.xlsx"),
            (std::vector<SheetTexts>{{"Data", c.separate}}));

  arguments.insert(arguments.begin(), "--combined");
  const BatchOutcome combined = run(arguments);
  EXPECT_EQ(combined.exitStatus, kAllSaved) << combined.err;
  EXPECT_EQ(lines(combined.out), std::vector<std::string>{outDir() + "/combined.xlsx"});
  EXPECT_EQ(readWorkbookTexts(outDir() + "/combined.xlsx"),
            (std::vector<SheetTexts>{{"Sales_Data", c.combined.value_or(c.separate)}}));
  EXPECT_EQ(readFile(source), before);
}

INSTANTIATE_TEST_SUITE_P(
    ByNameAndIndex, EveryRule,
    ::testing::Values(
        RuleRun{"alphabet", "alphabet", {}, {{{1, 1}, "AbC"}, {{2, 1}, "Ao"}, {{4, 2}, "ABC"}}},
        RuleRun{"numbers",
                "1",
                {},
                {{{1, 1}, "123"},
                 {{1, 2}, "725"},
                 {{2, 1}, "7"},
                 {{3, 3}, "123456"},
                 {{5, 1}, "12345"}}},
        RuleRun{"alphanumeric",
                "alphanumeric",
                {},
                {{{1, 1}, "A1b2C3"},
                 {{1, 2}, "725"},
                 {{2, 1}, "Ao7"},
                 {{3, 3}, "123456"},
                 {{4, 2}, "ABC"},
                 {{5, 1}, "12345"}}},
        RuleRun{"non_alphanumeric",
                "non-alphanumeric",
                {},
                {{{1, 2}, "$."}, {{2, 1}, "ñ"}, {{3, 3}, "--"}, {{5, 1}, ",."}}},
        RuleRun{"characters",
                "characters",
                {"--param", "bA"},
                {{{1, 1}, "Ab"}, {{2, 1}, "A"}, {{4, 2}, "A"}}},
        RuleRun{"after_text", "after-text", {"--param", "-"}, {{{3, 3}, "34-56"}}},
        RuleRun{"before_text", "6", {"--param", "-"}, {{{3, 3}, "12"}}},
        RuleRun{
            "first",
            "first",
            {"--param", "3"},
            {{{1, 1}, "A1b"}, {{1, 2}, "$7."}, {{2, 1}, "Año"}, {{3, 3}, "12-"}, {{5, 1}, "1,2"}}},
        RuleRun{
            "last",
            "last",
            {"--param", "3"},
            {{{1, 1}, "2C3"}, {{1, 2}, ".25"}, {{2, 1}, "o 7"}, {{3, 3}, "-56"}, {{5, 1}, "4.5"}}},
        // The combined file wants more than x units where separate files take x.
        RuleRun{"from_position",
                "from-position",
                {"--param", "3"},
                {{{1, 1}, "b2C3"},
                 {{1, 2}, ".25"},
                 {{2, 1}, "o 7"},
                 {{3, 3}, "-34-56"},
                 {{4, 2}, "C"},
                 {{5, 1}, "234.5"}},
                CellTexts{{{1, 1}, "b2C3"},
                          {{1, 2}, ".25"},
                          {{2, 1}, "o 7"},
                          {{3, 3}, "-34-56"},
                          {{5, 1}, "234.5"}}},
        RuleRun{"to_position",
                "10",
                {"--param", "3"},
                {{{1, 1}, "A1b"},
                 {{1, 2}, "$7."},
                 {{2, 1}, "Año"},
                 {{3, 3}, "12-"},
                 {{4, 2}, "ABC"},
                 {{5, 1}, "1,2"}},
                CellTexts{{{1, 1}, "A1b"},
                          {{1, 2}, "$7."},
                          {{2, 1}, "Año"},
                          {{3, 3}, "12-"},
                          {{5, 1}, "1,2"}}}),
    [](const auto& info) { return std::string(info.param.label); });

// Only the cells the last-x rule writes are formatted as text.
TEST_F(Batch, LastXResultsAreSavedAsText) {
  input("Codes.xlsx", {{"Data", {{1, 1, "A0012"}, {2, 1, "AB"}}}});
  const BatchOutcome result =
      run({"--rule", "last", "--param", "3", "--out-dir", outDir(), "Codes.xlsx"});
  ASSERT_EQ(result.exitStatus, kAllSaved) << result.err;
  const std::string saved = outDir() + "/Codes_Extracted.xlsx";
  EXPECT_EQ(savedNumberFormat(saved, 1, 1, 1), "@");
  EXPECT_EQ(savedNumberFormat(saved, 1, 2, 1), std::nullopt);
  EXPECT_EQ(readWorkbookTexts(saved), (std::vector<SheetTexts>{{"Data", {{{1, 1}, "012"}}}}));
}

TEST_F(Batch, SheetOrderAndTheNameOfANewWorkbooksOwnSheet) {
  input("Book.xlsx",
        {{"Sheet1", {{1, 1, "a1"}}}, {"Sheet2", {{2, 2, "b2"}}}, {"Notes", {{3, 3, "n3"}}}});
  const BatchOutcome result = run({"--rule", "numbers", "--beside", "Book.xlsx"});
  EXPECT_EQ(result.exitStatus, kAllSaved) << result.err;
  EXPECT_EQ(
      readWorkbookTexts(in.path("Book_Extracted.xlsx")),
      (std::vector<SheetTexts>{
          {"Notes", {{{3, 3}, "3"}}}, {"Sheet2", {{{2, 2}, "2"}}}, {"Sheet1", {{{1, 1}, "1"}}}}));
}

TEST_F(Batch, CombinedFileNamesEachSheetAfterItsFileAndReportsAClash) {
  input("Jan.xlsx", {{"Data", {{1, 1, "j1"}}}});
  input("Feb.xlsx", {{"Data", {{1, 1, "f2"}}}});
  input("again/Jan.xlsx", {{"Data", {{1, 1, "k3"}}}});
  const BatchOutcome result = run({"--rule", "numbers", "--combined", "--out-dir", outDir(),
                                   "Jan.xlsx", "Feb.xlsx", "again/Jan.xlsx"});
  EXPECT_EQ(result.exitStatus, kFailureReported);
  EXPECT_NE(
      result.err.find("in Glyphtrawl2021/08/31.Siftwork.extractNumericCharacters at line 110"),
      std::string::npos)
      << result.err;
  const std::vector<SheetTexts> sheets = readWorkbookTexts(outDir() + "/combined.xlsx");
  ASSERT_EQ(sheets.size(), 3U);
  EXPECT_EQ(sheets[0].name.rfind("Sheet", 0), 0U);
  EXPECT_EQ(sheets[0].texts, (CellTexts{{{1, 1}, "3"}}));
  EXPECT_EQ(sheets[1], (SheetTexts{"Feb_Data", {{{1, 1}, "2"}}}));
  EXPECT_EQ(sheets[2], (SheetTexts{"Jan_Data", {{{1, 1}, "1"}}}));
}

// A folder PATH is scanned with its subfolders for "*." + EXT; lock files
// beginning with "~" are left out.
TEST_F(Batch, FolderIsScannedForTheExtension) {
  input("tree/b.xlsx", {{"Data", {{1, 1, "b1"}}}});
  input("tree/a.xlsx", {{"Data", {{1, 1, "a1"}}}});
  input("tree/sub/c.xlsx", {{"Data", {{1, 1, "c1"}}}});
  input("tree/~$a.xlsx", {{"Data", {{1, 1, "z1"}}}});
  std::ofstream(in.path("tree/notes.txt")) << "not a workbook";
  const BatchOutcome result =
      run({"--rule", "numbers", "--ext", "xlsx", "--out-dir", outDir(), "tree"});
  EXPECT_EQ(result.exitStatus, kAllSaved) << result.err;
  EXPECT_EQ(lines(result.out), (std::vector<std::string>{outDir() + "/a_Extracted.xlsx",
                                                         outDir() + "/b_Extracted.xlsx",
                                                         outDir() + "/c_Extracted.xlsx"}));
}

TEST_F(Batch, FileThatFailsToOpenIsReportedAndTheRestIsSaved) {
  input("Good.xlsx", {{"Data", {{1, 1, "g1"}}}});
  std::ofstream(in.path("Broken.xlsx")) << "not a workbook";
  const BatchOutcome result =
      run({"--rule", "numbers", "--out-dir", outDir(), "Broken.xlsx", "Good.xlsx"});
  EXPECT_EQ(result.exitStatus, kFailureReported);
  EXPECT_NE(result.err.find("in Glyphtrawl2021/08/31.Form1.PushButton7_Click at line 192"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(lines(result.out), std::vector<std::string>{outDir() + "/Good_Extracted.xlsx"});
  EXPECT_FALSE(fs::exists(outDir() + "/Broken_Extracted.xlsx"));
}

TEST_F(Batch, MissingOutputFolderIsRefused) {
  input("Good.xlsx", {{"Data", {{1, 1, "g1"}}}});
  const BatchOutcome result =
      run({"--rule", "numbers", "--out-dir", outDir() + "/missing", "Good.xlsx"});
  EXPECT_EQ(result.exitStatus, kFailureReported);
  EXPECT_NE(result.err.find("Folder does not exist. Please select another folder."),
            std::string::npos);
  EXPECT_NE(result.err.find("the output folder '" + outDir() + "/missing': No such file"),
            std::string::npos)
      << result.err;
  EXPECT_TRUE(result.out.empty());
}

TEST_F(Batch, ReadOnlyOldOutputIsDeletedAndReplaced) {
  input("Good.xlsx", {{"Data", {{1, 1, "g1"}}}});
  const std::string old = outDir() + "/Good_Extracted.xlsx";
  std::ofstream(old) << "old";
  ::chmod(old.c_str(), 0444);
  const BatchOutcome result = run({"--rule", "numbers", "--out-dir", outDir(), "Good.xlsx"});
  EXPECT_EQ(result.exitStatus, kAllSaved) << result.err;
  EXPECT_EQ(readWorkbookTexts(old), (std::vector<SheetTexts>{{"Data", {{{1, 1}, "1"}}}}));
}

TEST_F(Batch, AnInputIsNeverReplacedByAResult) {
  input("Book.xlsx", {{"Data", {{1, 1, "b1"}}}});
  const std::string listed = input("Book_Extracted.xlsx", {{"Data", {{1, 1, "e2"}}}});
  const std::string before = readFile(listed);
  const BatchOutcome result =
      run({"--rule", "numbers", "--beside", "Book.xlsx", "Book_Extracted.xlsx"});
  EXPECT_EQ(result.exitStatus, kAllSaved) << result.err;
  EXPECT_EQ(readFile(listed), before);
  EXPECT_EQ(lines(result.out),
            (std::vector<std::string>{in.path("Book_Extracted (2).xlsx"),
                                      in.path("Book_Extracted_Extracted.xlsx")}));
  EXPECT_EQ(readWorkbookTexts(in.path("Book_Extracted (2).xlsx")),
            (std::vector<SheetTexts>{{"Data", {{{1, 1}, "1"}}}}));
}

}  // namespace
}  // namespace gt
