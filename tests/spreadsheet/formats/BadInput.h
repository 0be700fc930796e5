#pragma once

// Files the engine refuses to open, one table row a file: a format's rows
// stand with that format's tests and are instantiated there, the check is
// BadInputTest.cpp's. Each refusal names the file and the reason, adds no
// workbook and leaves the file as it was.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "support/TestNames.h"

namespace gt::sheet {

struct BadCase {
  std::string title;
  std::string fileName;
  std::function<void(const std::string& path)> make;
  std::string reason;  // a part of the description
};

inline void PrintTo(const BadCase& c, std::ostream* out) {
  *out << c.title;
}

class BadInput : public testing::TestWithParam<BadCase> {};

inline std::string badCaseName(const testing::TestParamInfo<BadCase>& info) {
  return test::testName(info.param.title);
}

}  // namespace gt::sheet
