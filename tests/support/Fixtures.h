#pragma once

// The committed workbook files under tests/data/workbooks: one logical
// workbook as several producers write it (see the README there).

#include <string>
#include <string_view>

namespace gt::test {

std::string workbookFixture(std::string_view fileName);

}  // namespace gt::test
