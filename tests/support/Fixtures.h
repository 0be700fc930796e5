#pragma once

// The committed test files under tests/data: the workbook fixtures under
// tests/data/workbooks (one logical workbook as several producers write it,
// see the README there), the legacy ones under tests/data/xls.

#include <string>
#include <string_view>

namespace gt::test {

// A file named relative to tests/data ("xls/sheets.xls").
std::string testDataFile(std::string_view relative);

std::string workbookFixture(std::string_view fileName);

}  // namespace gt::test
