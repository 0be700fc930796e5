#include "filelist/ListEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gt {
namespace {

TEST(ListViewContains, ComparesWholeEntriesWithCase) {
  const std::vector<std::string> entries = {"/a/Book.xls", "/a/book.xls", "/a/Book.xls"};
  EXPECT_TRUE(ListViewContains(entries, "/a/book.xls"));
  EXPECT_TRUE(ListViewContains(entries, "/a/Book.xls"));
  EXPECT_FALSE(ListViewContains(entries, "/a/BOOK.xls"));
  EXPECT_FALSE(ListViewContains(entries, "/a/Book"));
  EXPECT_FALSE(ListViewContains({}, ""));
}

}  // namespace
}  // namespace gt
