// Every row of fixtures/number_format_cases.csv: a value, a format code, the
// date system, and the text a spreadsheet application showed for them
// (made by fixtures/make_number_format_fixture.py).

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/numfmt/NumberFormat.h"
#include "support/TestFolder.h"

namespace gt::sheet {
namespace {

struct FixtureRow {
  int line = 0;
  std::string value;  // a leading apostrophe marks a text value
  std::string code;
  bool date1904 = false;
  std::string shown;
  std::string note;
};

// RFC 4180 fields: quoted fields may hold commas, doubled quotes and newlines.
std::vector<std::vector<std::string>> readCsv(std::istream& in) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  char c;
  while (in.get(c)) {
    if (quoted) {
      if (c == '"') {
        if (in.peek() == '"') {
          field += static_cast<char>(in.get());
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      rows.back().push_back(std::move(field));
      field.clear();
      rows.emplace_back();
    } else {
      field += c;
    }
  }
  if (!field.empty() || !rows.back().empty()) {
    rows.back().push_back(std::move(field));
  } else {
    rows.pop_back();
  }
  return rows;
}

std::vector<FixtureRow> loadFixture() {
  std::ifstream in(NUMBER_FORMAT_FIXTURE, std::ios::binary);
  std::vector<FixtureRow> rows;
  if (!in) return rows;
  auto table = readCsv(in);
  for (size_t i = 1; i < table.size(); ++i) {
    const auto& fields = table[i];
    if (fields.size() < 5) continue;
    FixtureRow row;
    row.line = static_cast<int>(i + 1);
    row.value = fields[0];
    row.code = fields[1];
    row.date1904 = fields[2] == "1";
    row.shown = fields[3];
    row.note = fields[4];
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string display(const FixtureRow& row) {
  std::string out;
  const NumberFormat& format = numberFormatFor(row.code);
  if (!row.value.empty() && row.value.front() == '\'') {
    format.formatText(std::string_view(row.value).substr(1), out);
  } else {
    format.formatNumber(std::strtod(row.value.c_str(), nullptr), row.date1904, out);
  }
  return out;
}

TEST(NumberFormatFixture, EveryRowShowsAsTheSpreadsheetDid) {
  std::vector<FixtureRow> rows = loadFixture();
  ASSERT_GT(rows.size(), 100u) << "fixture missing or short: " << NUMBER_FORMAT_FIXTURE;
  for (const FixtureRow& row : rows) {
    EXPECT_EQ(display(row), row.shown)
        << "line " << row.line << ": value " << row.value << ", code [" << row.code << "]"
        << (row.date1904 ? " (1904 dates)" : "") << (row.note.empty() ? "" : ", ") << row.note;
  }
}

// Every row of fixtures/numfmt_cases.csv: the stress families of the number
// layout (fractions with literals around the bar, scientific notation with
// percent signs, long mantissas or no integer placeholder, negative fractions
// rounding to zero) as the npm package numfmt shows them, corrected where
// Excel's own results differ (made by fixtures/make_numfmt_cases.mjs).
TEST(NumberFormatFixture, EveryStressCaseShowsAsExcelDoes) {
  std::ifstream in(NUMFMT_FIXTURE, std::ios::binary);
  ASSERT_TRUE(in) << "fixture missing: " << NUMFMT_FIXTURE;
  const auto table = readCsv(in);
  ASSERT_GT(table.size(), 100u);
  for (size_t i = 1; i < table.size(); ++i) {
    const auto& fields = table[i];
    ASSERT_EQ(fields.size(), 4u) << "line " << i + 1;
    EXPECT_EQ(formatNumber(std::strtod(fields[0].c_str(), nullptr), fields[1]), fields[2])
        << "line " << i + 1 << ": value " << fields[0] << ", code [" << fields[1] << "]"
        << (fields[3].empty() ? "" : ", ") << fields[3];
  }
}

// End to end: every row (of the 1900 date system; libxlsxwriter cannot mark a
// workbook as 1904) as a cell of a workbook written by libxlsxwriter, one
// column per format code, read back through the engine.
TEST(NumberFormatFixture, AWorkbookOfEveryRowReadsBackThroughTheEngineAsShown) {
  const std::vector<FixtureRow> rows = loadFixture();
  ASSERT_GT(rows.size(), 100u);
  const test::TestFolder folder;
  const std::string path = folder.path("formats.xlsx");

  struct Placed {
    const FixtureRow* row;
    lxw_row_t r;
    lxw_col_t c;
  };
  std::vector<Placed> placed;
  lxw_workbook* workbook = workbook_new(path.c_str());
  ASSERT_NE(workbook, nullptr);
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, "Formats");
  std::map<std::string, std::pair<lxw_col_t, lxw_format*>> columns;
  std::map<lxw_col_t, lxw_row_t> used;
  for (const FixtureRow& row : rows) {
    if (row.date1904) continue;
    auto [at, added] = columns.try_emplace(row.code);
    if (added) {
      at->second.first = static_cast<lxw_col_t>(columns.size() - 1);
      at->second.second = workbook_add_format(workbook);
      format_set_num_format(at->second.second, row.code.c_str());
    }
    const auto [column, format] = at->second;
    const lxw_row_t line = used[column]++;
    if (!row.value.empty() && row.value.front() == '\'') {
      worksheet_write_string(worksheet, line, column, row.value.c_str() + 1, format);
    } else {
      worksheet_write_number(worksheet, line, column, std::strtod(row.value.c_str(), nullptr),
                             format);
    }
    placed.push_back({&row, line, column});
  }
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  ASSERT_GT(placed.size(), 1000u);

  Application application;
  const Sheet& sheet = application.open(path).sheet(1);
  for (const Placed& cell : placed) {
    EXPECT_EQ(sheet.text(static_cast<int32_t>(cell.r + 1), static_cast<int32_t>(cell.c + 1)),
              cell.row->shown)
        << "line " << cell.row->line << ": value " << cell.row->value << ", code ["
        << cell.row->code << "]";
  }
}

}  // namespace
}  // namespace gt::sheet
