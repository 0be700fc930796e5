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

// Paths are resolved with each folder resolved once: the result is the
// one the whole path's resolution gives, through links to folders and to
// files, for files that exist and files that do not yet.
TEST(ListedInputs, CanonicalPathsAreThoseOfTheWholePathsResolution) {
  TestFolder folder;
  const fs::path root = fs::canonical(folder.path());
  fs::create_directory(root / "real");
  std::ofstream(root / "real" / "Book.xlsx") << "x";
  fs::create_directory_symlink(root / "real", root / "alias");
  fs::create_symlink(root / "real" / "Book.xlsx", root / "real" / "link.xlsx");
  fs::create_symlink(root / "nowhere.xlsx", root / "real" / "dangling.xlsx");
  const fs::path paths[] = {
      root / "real" / "Book.xlsx",     root / "alias" / "Book.xlsx",
      root / "alias" / "New.xlsx",     root / "alias" / "link.xlsx",
      root / "real" / "dangling.xlsx", root / "alias" / "." / "Book.xlsx",
      root / "alias" / "..",           root / "real" / ".",
      root / "gone" / "New.xlsx",
  };
  for (int pass = 0; pass < 2; ++pass) {  // the second with every folder resolved before
    for (const fs::path& path : paths) {
      EXPECT_EQ(canonicalPath(path.string()), fs::weakly_canonical(path).string()) << path;
    }
  }
  EXPECT_EQ(canonicalPath((root / "alias" / "New.xlsx").string()),
            (root / "real" / "New.xlsx").string());
}

}  // namespace
}  // namespace gt
