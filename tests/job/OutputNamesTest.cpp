#include "job/OutputNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TestFolder.h"

namespace gt {
namespace {

using test::TestFolder;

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
    const std::string extension = fileNameExtension(c.input, c.separator);
    EXPECT_EQ(separateOutputPath(c.folder, c.input, extension, c.separator), c.expected) << c.input;
  }
}

// Only the file's own name gives an extension; a dot in a folder's name or a
// leading dot of a hidden name is none.
TEST(OutputNames, ExtensionComesFromTheFileNameOnly) {
  const struct {
    std::string path;
    std::string extension;
  } cases[] = {
      {"/data/Book.xlsx", "xlsx"},
      {"/data/a.b.ods", "ods"},
      {"/home/v1.2/noext", ""},
      {"/data/.hidden", ""},
      {"noext", ""},
      {"/data/Book.", ""},
      {"/data.d/Book.csv", "csv"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileNameExtension(c.path, '/'), c.extension) << c.path;
  EXPECT_EQ(separateOutputPath("/home/v1.2", "/home/v1.2/noext", "xlsx", '/'),
            "/home/v1.2/noext_Extracted.xlsx");
}

TEST(OutputNames, CombinedFileAndAnotherExtension) {
  EXPECT_EQ(combinedOutputPath("D:\\Out\\", "xls", '\\'), "D:\\Out\\combined.xls");
  EXPECT_EQ(combinedOutputPath("/out", "ods", '/'), "/out/combined.ods");
  EXPECT_EQ(withExtension("/out.d/combined.csv", "xlsx", '/'), "/out.d/combined.xlsx");
}

// A job never writes over a listed file or over a result it took itself;
// anything else of the same name is replaced.
TEST(ResultPaths, NumbersAPathThatIsAnInputOrAlreadyTaken) {
  TestFolder folder;
  const std::string input = folder.path("Book_Extracted.xlsx");
  std::ofstream(input) << "input";
  const std::string earlier = folder.path("Other_Extracted.xlsx");
  std::ofstream(earlier) << "earlier result";
  const ListedInputs inputs({folder.path("Book.xlsx"), input});
  ResultPaths paths(inputs);

  EXPECT_EQ(paths.take(input), folder.path("Book_Extracted (2).xlsx"));
  EXPECT_EQ(paths.take(input), folder.path("Book_Extracted (3).xlsx"));
  EXPECT_EQ(paths.take(earlier), earlier);
  EXPECT_EQ(paths.take(earlier), folder.path("Other_Extracted (2).xlsx"));
  // The same place under another spelling is the same path.
  const std::string spelledOtherwise = folder.path() + "/./Other_Extracted.xlsx";
  EXPECT_EQ(paths.take(spelledOtherwise), folder.path() + "/./Other_Extracted (3).xlsx");
}

}  // namespace
}  // namespace gt
