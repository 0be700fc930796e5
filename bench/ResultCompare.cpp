#include "ResultCompare.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iterator>
#include <set>

#include "spreadsheet/Spreadsheet.h"

namespace gt::bench {
namespace {

constexpr std::size_t kShownCellDifferences = 5;

std::string inQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

std::vector<std::string> sheetNames(sheet::Workbook& workbook) {
  std::vector<std::string> names;
  for (int position = 1; position <= workbook.sheetCount(); ++position) {
    const sheet::Sheet& sheet = workbook.sheet(position);
    names.push_back(sheet.isWorksheet() ? sheet.name() : sheet.name() + " (chart)");
  }
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + inQuotes(name);
  return text;
}

// The columns of a row that either sheet uses: a cell one writer keeps empty
// and the other leaves out shows the same empty text.
std::vector<std::int32_t> columnsOfEither(const sheet::Sheet& a, const sheet::Sheet& b,
                                          std::int32_t row) {
  std::vector<std::int32_t> first;
  std::vector<std::int32_t> second;
  if (row <= a.lastRow()) a.usedColumns(row, first);
  if (row <= b.lastRow()) b.usedColumns(row, second);
  std::vector<std::int32_t> both;
  std::set_union(first.begin(), first.end(), second.begin(), second.end(),
                 std::back_inserter(both));
  return both;
}

void compareCells(const sheet::Sheet& expected, const sheet::Sheet& actual,
                  std::vector<std::string>& differences) {
  std::size_t found = 0;
  std::string expectedText;
  std::string actualText;
  const std::int32_t lastRow = std::max(expected.lastRow(), actual.lastRow());
  for (std::int32_t row = 1; row <= lastRow; ++row) {
    for (std::int32_t column : columnsOfEither(expected, actual, row)) {
      expectedText.clear();
      actualText.clear();
      if (row <= expected.lastRow()) expected.text(row, column, expectedText);
      if (row <= actual.lastRow()) actual.text(row, column, actualText);
      if (expectedText == actualText) continue;
      if (++found <= kShownCellDifferences) {
        differences.push_back("sheet " + inQuotes(expected.name()) + " row " + std::to_string(row) +
                              " column " + std::to_string(column) + ": " + inQuotes(expectedText) +
                              " against " + inQuotes(actualText));
      }
    }
  }
  if (found > kShownCellDifferences) {
    differences.push_back("sheet " + inQuotes(expected.name()) + ": " + std::to_string(found) +
                          " cells differ in all");
  }
}

std::set<std::string> fileNames(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace

std::vector<std::string> workbookDifferences(const std::string& expectedPath,
                                             const std::string& actualPath) {
  std::vector<std::string> differences;
  try {
    sheet::Application application;
    sheet::Workbook& expected = application.open(expectedPath);
    sheet::Workbook& actual = application.open(actualPath);
    const std::vector<std::string> expectedNames = sheetNames(expected);
    const std::vector<std::string> actualNames = sheetNames(actual);
    if (expectedNames != actualNames) {
      differences.push_back("sheets " + joined(expectedNames) + " against " + joined(actualNames));
      return differences;
    }
    for (int position = 1; position <= expected.sheetCount(); ++position) {
      compareCells(expected.sheet(position), actual.sheet(position), differences);
    }
    application.quit();
  } catch (const std::exception& failure) {
    differences.push_back(std::string("cannot be read: ") + failure.what());
  }
  return differences;
}

std::vector<std::string> folderDifferences(const std::string& expectedFolder,
                                           const std::string& actualFolder) {
  std::vector<std::string> differences;
  const std::set<std::string> expected = fileNames(expectedFolder);
  const std::set<std::string> actual = fileNames(actualFolder);
  for (const std::string& name : expected) {
    if (!actual.contains(name)) differences.push_back(name + ": only in " + expectedFolder);
  }
  for (const std::string& name : actual) {
    if (!expected.contains(name)) differences.push_back(name + ": only in " + actualFolder);
  }
  for (const std::string& name : expected) {
    if (!actual.contains(name)) continue;
    for (const std::string& difference :
         workbookDifferences(expectedFolder + "/" + name, actualFolder + "/" + name)) {
      differences.push_back(name + ": " + difference);
    }
  }
  return differences;
}

}  // namespace gt::bench
