// Every row of fixtures/number_format_cases.csv: a value, a format code, the
// date system, and the text a spreadsheet application showed for them
// (made by fixtures/make_number_format_fixture.py).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "spreadsheet/NumberFormat.h"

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

}  // namespace
}  // namespace gt::sheet
