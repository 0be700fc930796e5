#include "job/ListedInputs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "JobTestSupport.h"

namespace gt {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

TEST(ListedInputs, FindsAListedFileUnderAnyOfItsNames) {
  TemporaryFolder folder;
  const fs::path book = folder.path() / "Book.xlsx";
  const fs::path missing = folder.path() / "Missing.xlsx";
  std::ofstream(book) << "x";
  fs::create_directory(folder.path() / "sub");
  fs::create_symlink(book, folder.path() / "link.xlsx");
  ASSERT_EQ(::link(book.c_str(), (folder.path() / "hard.xlsx").c_str()), 0);
  std::ofstream(folder.path() / "Other.xlsx") << "y";

  const ListedInputs inputs({"", book.string(), missing.string()});
  const struct {
    fs::path path;
    const fs::path* listed;
  } cases[] = {
      {book, &book},
      {folder.path() / "sub" / ".." / "Book.xlsx", &book},
      {folder.path() / "link.xlsx", &book},
      {folder.path() / "hard.xlsx", &book},
      {folder.path() / "sub" / ".." / "Missing.xlsx", &missing},
      {folder.path() / "Other.xlsx", nullptr},
      {folder.path() / "book.xlsx", nullptr},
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
