#include "job/OutputNames.h"

#include <gtest/gtest.h>

#include <string>

namespace gt {
namespace {

TEST(OutputNames, SeparateFilesTakeTheBaseNameAndExtension) {
  const struct {
    std::string folder;
    std::string input;
    char separator;
    std::string expected;
  } cases[] = {
      {"D:\\Out\\", "C:\\Data\\Sales.xlsx", '\\', "D:\\Out\\Sales_Extracted.xlsx"},
      {"C:\\Data\\", "C:\\Data\\Sales.xlsx", '\\', "C:\\Data\\Sales_Extracted.xlsx"},
      {"\\\\server\\share", "\\\\server\\share\\a.b.xls", '\\',
       "\\\\server\\share\\a.b_Extracted.xls"},
      {"/out", "/data/Sales.xlsx", '/', "/out/Sales_Extracted.xlsx"},
      {"/out/", "/data/Sales.xlsm", '/', "/out/Sales_Extracted.xlsm"},
      {"/", "/Sales.csv", '/', "/Sales_Extracted.csv"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(separateOutputPath(c.folder, c.input, c.separator), c.expected) << c.input;
  }
}

TEST(OutputNames, CombinedFileTakesTheFirstListedExtension) {
  EXPECT_EQ(combinedOutputPath("D:\\Out\\", "C:\\Data\\Jan.xls", '\\'), "D:\\Out\\combined.xls");
  EXPECT_EQ(combinedOutputPath("/data/", "/data/Jan.xlsx", '/'), "/data/combined.xlsx");
  EXPECT_EQ(combinedOutputPath("/out", "/data/Jan.ods", '/'), "/out/combined.ods");
}

}  // namespace
}  // namespace gt
