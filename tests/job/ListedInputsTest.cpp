#include "job/ListedInputs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/TestFolder.h"

namespace gt {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

TEST(ListedInputs, FindsAListedFileUnderAnyOfItsNames) {
  TestFolder folder;
  const fs::path root = folder.path();
  const fs::path book = root / "Book.xlsx";
  const fs::path missing = root / "Missing.xlsx";
  std::ofstream(book) << "x";
  fs::create_directory(root / "sub");
  fs::create_symlink(book, root / "link.xlsx");
  ASSERT_EQ(::link(book.c_str(), (root / "hard.xlsx").c_str()), 0);
  std::ofstream(root / "Other.xlsx") << "y";

  const ListedInputs inputs({"", book.string(), missing.string()});
  const struct {
    fs::path path;
    const fs::path* listed;
  } cases[] = {
      {book, &book},
      {root / "sub" / ".." / "Book.xlsx", &book},
      {root / "link.xlsx", &book},
      {root / "hard.xlsx", &book},
      {root / "sub" / ".." / "Missing.xlsx", &missing},
      {root / "Other.xlsx", nullptr},
      {root / "book.xlsx", nullptr},
  };
  for (const auto& c : cases) {
    const std::string* found = inputs.find(c.path.string());
    if (c.listed == nullptr) {
      EXPECT_EQ(found, nullptr) << c.path;
    } else {
      ASSERT_NE(found, nullptr) << c.path;
      EXPECT_EQ(*found, c.listed->string());
    }
  }
  EXPECT_EQ(inputs.find(""), nullptr);
}

}  // namespace
}  // namespace gt
