// An .xlsx whose result is an .xlsx is read and written row by row. Its
// result must equal the one made from the same workbook read whole: the same
// sheets in the same order (an empty one too), the same texts at the same
// addresses past the first hundred rows, the same number formats (the
// last-x rule writes its cells as text), and texts that look like numbers
// kept as they are. A package that gives a row after a later one is read
// whole instead; it still gets its complete result.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <regex>
#include <stdexcept>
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

constexpr int kAllSaved = 0;
constexpr int kCodesRows = 150;
constexpr int kLaterRows = 120;

// Texts a reader or writer could take for numbers, and one too long to be
// a number without losing digits.
const std::vector<std::string> kNumberLikeTexts = {
    "00123", "1e5", "12.50", "-7", " 42 ", "1,234", "12345678901234567890", "0", "+3", "0x1F"};

SheetContent codesSheet() {
  const char* formats[] = {"$#,##0.00", "0.00%", "yyyy-mm-dd", "", "@"};
  SheetContent sheet{"Codes", {}};
  for (int row = 1; row <= kCodesRows; ++row) {
    char code[16];
    std::snprintf(code, sizeof code, "A%04d", row);
    sheet.cells.emplace_back(row, 1, code);
    sheet.cells.emplace_back(row, 2, kNumberLikeTexts[row % kNumberLikeTexts.size()]);
    sheet.cells.emplace_back(row, 3, 1234.5 + row * 37.25, formats[row % 5]);
    if (row % 3 == 0) sheet.cells.emplace_back(row, 5, "no digits");
  }
  return sheet;
}

SheetContent laterSheet() {
  SheetContent sheet{"Later", {}};
  for (int row = 1; row <= kLaterRows; ++row) {
    sheet.cells.emplace_back(row, 1, "L" + std::to_string(row) + "x");
    if (row % 7 == 0) sheet.cells.emplace_back(row, 9, "far " + std::to_string(row * 3));
  }
  return sheet;
}

const std::vector<SheetContent>& sourceSheets() {
  static const std::vector<SheetContent> sheets = {codesSheet(), {"Empty", {}}, laterSheet()};
  return sheets;
}

// The same package with one row's element moved to after a later row's, as
// some programs write them; the cells stay the same.
void copyWithRowMoved(const std::string& from, const std::string& to, const std::string& sheetPart,
                      int row, int after) {
  ZipParts parts = readZipParts(from);
  std::string& xml = parts.at(sheetPart);
  const std::size_t moved = xml.find("<row r=\"" + std::to_string(row) + "\"");
  const std::size_t movedEnd = xml.find("</row>", moved) + 6;
  const std::size_t later = xml.find("<row r=\"" + std::to_string(after) + "\"");
  const std::size_t laterEnd = xml.find("</row>", later) + 6;
  if (moved == std::string::npos || later == std::string::npos || later < movedEnd) {
    throw std::runtime_error("rows not found in " + sheetPart);
  }
  xml = xml.substr(0, moved) + xml.substr(movedEnd, laterEnd - movedEnd) +
        xml.substr(moved, movedEnd - moved) + xml.substr(laterEnd);
  writeZip(to, parts);
}

// A reader may refuse a sheet whose rows are not in ascending order.
void expectRowsAscending(const std::string& path) {
  for (const auto& [name, xml] : readZipParts(path)) {
    if (name.rfind("xl/worksheets/", 0) != 0) continue;
    int previous = 0;
    for (std::size_t at = xml.find("<row r=\""); at != std::string::npos;
         at = xml.find("<row r=\"", at + 1)) {
      const int row = std::stoi(xml.substr(at + 8));
      EXPECT_LT(previous, row) << name;
      previous = row;
    }
  }
}

// The part that holds the sheet at a tab position: a streamed result names
// its parts in the order the sheets were written, not in tab order.
std::string sheetPart(const ZipParts& parts, int tab) {
  const std::string& workbook = parts.at("xl/workbook.xml");
  std::size_t at = 0;
  for (int position = 1; position <= tab; ++position) at = workbook.find("<sheet ", at + 1);
  const std::size_t idStart = workbook.find("r:id=\"", at) + 6;
  const std::string id = workbook.substr(idStart, workbook.find('"', idStart) - idStart);
  const std::string& relations = parts.at("xl/_rels/workbook.xml.rels");
  std::smatch target;
  const std::regex relation("<Relationship [^>]*Id=\"" + id + "\"[^>]*Target=\"([^\"]*)\"");
  if (!std::regex_search(relations, target, relation)) throw std::runtime_error("no " + id);
  return "xl/" + target[1].str();
}

// The number format code of a cell ("General" where it has no style, "@"
// for text), or nullopt where the result has no such cell.
std::optional<std::string> numberFormat(const ZipParts& parts, int tab, const std::string& cell) {
  const std::string& sheetXml = parts.at(sheetPart(parts, tab));
  std::smatch found;
  if (!std::regex_search(sheetXml, found, std::regex("<c r=\"" + cell + "\"([^>]*)>"))) {
    return std::nullopt;
  }
  const std::string attributes = found[1];
  std::smatch style;
  if (!std::regex_search(attributes, style, std::regex(" s=\"([0-9]+)\""))) return "General";
  const std::string& styles = parts.at("xl/styles.xml");
  const std::size_t xfs = styles.find("<cellXfs");
  std::size_t xf = styles.find("<xf ", xfs);
  for (int index = std::stoi(style[1]); index > 0; --index) xf = styles.find("<xf ", xf + 1);
  const std::size_t idAt = styles.find("numFmtId=\"", xf) + 10;
  const int id = std::stoi(styles.substr(idAt));
  if (id == 0) return "General";
  if (id == 49) return "@";
  std::smatch code;
  const std::regex custom("<numFmt numFmtId=\"" + std::to_string(id) +
                          "\" formatCode=\"([^\"]*)\"");
  return std::regex_search(styles, code, custom) ? code[1].str() : "#" + std::to_string(id);
}

std::string digitsOf(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// A text of three characters or fewer has no last three to take apart.
std::string lastThree(const std::string& text) {
  return text.size() <= 3 ? "" : text.substr(text.size() - 3);
}

struct RuleCase {
  const char* label;
  std::vector<std::string> rule;
  std::string (*ofText)(const std::string&);  // what the rule makes of an ASCII text
  std::optional<std::string> codeFormat;      // the number format of the codes' results
};

void PrintTo(const RuleCase& c, std::ostream* out) {
  *out << c.label;
}

class StreamedResult : public ::testing::TestWithParam<RuleCase> {
 protected:
  StreamedResult() {
    out.makeFolder("out");
    const std::string book = in.path("Book.xlsx");
    writeWorkbook(book, sourceSheets());
    // Row 110 of the last sheet after row 111, which the reader can still
    // put right as it goes, and after row 115, which makes it read the file
    // whole; the first two sheets have gone into the result by then.
    copyWithRowMoved(book, in.path("Swapped.xlsx"), "xl/worksheets/sheet3.xml", 110, 111);
    copyWithRowMoved(book, in.path("Moved.xlsx"), "xl/worksheets/sheet3.xml", 110, 115);
  }

  std::string extract(const std::string& file) {
    std::vector<std::string> arguments = {"--rule"};
    arguments.insert(arguments.end(), GetParam().rule.begin(), GetParam().rule.end());
    arguments.insert(arguments.end(), {"--out-dir", out.path("out"), file});
    BatchCall call;
    call.arguments = arguments;
    call.workingFolder = in.path();
    const BatchOutcome run = runBatch(call);
    EXPECT_EQ(run.exitStatus, kAllSaved) << run.err;
    const std::string result =
        out.path("out/" + file.substr(0, file.size() - 5) + "_Extracted.xlsx");
    EXPECT_EQ(lines(run.out), std::vector<std::string>{result});
    return result;
  }

  TestFolder in;
  TestFolder out;
};

// Every text cell of the source, through the rule, where it is: what the
// result holds there whichever way the file was read.
void expectTextResults(const std::vector<SheetTexts>& result, const RuleCase& c) {
  for (const SheetContent& source : sourceSheets()) {
    const SheetTexts* sheet = nullptr;
    for (const SheetTexts& candidate : result) {
      if (candidate.name == source.name) sheet = &candidate;
    }
    ASSERT_NE(sheet, nullptr) << "no result sheet " << source.name;
    for (const CellContent& cell : source.cells) {
      if (cell.number) continue;
      const auto found = sheet->texts.find({cell.row, cell.column});
      const std::string saved = found == sheet->texts.end() ? "" : found->second;
      EXPECT_EQ(saved, c.ofText(cell.text)) << source.name << " row " << cell.row << " column "
                                            << cell.column << " '" << cell.text << "'";
    }
  }
}

TEST_P(StreamedResult, EqualsTheResultOfTheWorkbookReadWhole) {
  const std::string streamed = extract("Book.xlsx");
  const std::string whole = extract("Moved.xlsx");
  expectRowsAscending(streamed);
  const std::vector<SheetTexts> streamedSheets = readWorkbookTexts(streamed);
  ASSERT_EQ(streamedSheets.size(), 3U);
  EXPECT_EQ(streamedSheets, readWorkbookTexts(whole));
  expectTextResults(streamedSheets, GetParam());
  // The number formats of the first rows and of rows past the first hundred.
  const ZipParts streamedParts = readZipParts(streamed);
  const ZipParts wholeParts = readZipParts(whole);
  int codes = 0;
  for (int tab = 1; tab <= 3; ++tab) {
    if (streamedSheets[static_cast<std::size_t>(tab - 1)].name == "Codes") codes = tab;
    for (int row : {1, 2, 3, 4, 5, 101, 102, 103, 104, 105, 140}) {
      for (const char* column : {"A", "B", "C"}) {
        const std::string cell = column + std::to_string(row);
        EXPECT_EQ(numberFormat(streamedParts, tab, cell), numberFormat(wholeParts, tab, cell))
            << "tab " << tab << " cell " << cell;
      }
    }
  }
  if (const std::optional<std::string>& format = GetParam().codeFormat) {
    for (int row : {12, 120, 150}) {
      EXPECT_EQ(numberFormat(streamedParts, codes, "A" + std::to_string(row)), format) << row;
    }
  }
}

TEST_P(StreamedResult, RowsOutOfOrderStillGiveTheCompleteResult) {
  for (const char* file : {"Swapped.xlsx", "Moved.xlsx"}) {
    SCOPED_TRACE(file);
    const std::string result = extract(file);
    expectRowsAscending(result);
    const std::vector<SheetTexts> sheets = readWorkbookTexts(result);
    EXPECT_EQ(sheets.size(), 3U);
    expectTextResults(sheets, GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StreamedResult,
    ::testing::Values(RuleCase{"Numbers", {"numbers"}, digitsOf, std::nullopt},
                      RuleCase{"LastThree", {"last", "--param", "3"}, lastThree, "@"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace gt
