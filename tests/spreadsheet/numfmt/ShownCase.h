#pragma once

// One row of a table of displayed texts: a value, a format code and the text
// Excel shows for them in a column wide enough for it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {

struct ShownCase {
  double value;
  const char* code;
  const char* shown;
};

inline std::ostream& operator<<(std::ostream& out, const ShownCase& c) {
  return out << c.value << " through [" << c.code << "]";
}

// A table's suite derives from this and runs expectShown() in its TEST_P.
class ShownAsExcel : public ::testing::TestWithParam<ShownCase> {
 protected:
  static void expectShown(const ShownCase& c) {
    EXPECT_EQ(formatNumber(c.value, c.code), c.shown) << c;
  }
};

}  // namespace gt::sheet
