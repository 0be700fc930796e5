#include "filelist/ListEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gt {
namespace {

TEST(ListContains, ComparesWholeEntriesWithCase) {
  const std::vector<std::string> entries = {"/a/Book.xls", "/a/book.xls", "/a/Book.xls"};
  EXPECT_TRUE(listContains(entries, "/a/book.xls"));
  EXPECT_TRUE(listContains(entries, "/a/Book.xls"));
  EXPECT_FALSE(listContains(entries, "/a/BOOK.xls"));
  EXPECT_FALSE(listContains(entries, "/a/Book"));
  EXPECT_FALSE(listContains({}, ""));
}

}  // namespace
}  // namespace gt
