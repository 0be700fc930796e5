// The folder scan's pattern as a Linux user types it: "xls" finds modern
// workbooks too, and case never matters.

#include <gtest/gtest.h>

#include <string>

#include "filelist/FolderScan.h"

namespace gt {
namespace {

TEST(ScanPattern, AThreeCharacterExtensionAlsoFindsLongerOnesThatBeginWithIt) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"Book.xls", "*.xls", true},       {"Book.xlsx", "*.xls", true},
      {"Book.xlsm", "*.xls", true},      {"Book.xlsb", "*.xls", true},
      {"BOOK.XLSX", "*.xls", true},      {"Book.XLS", "*.xLs", true},
      {"Book.xl", "*.xls", false},       {"Book.xlt", "*.xls", false},
      {"Book.xlsx.bak", "*.xls", false}, {"Book.xlsx", "*.xlsx", true},
      {"Book.xlsxx", "*.xlsx", false},   {"Book.csv", "*.csv", true},
      {"Book.csvx", "*.csv", true},      {"Book.ods", "*.xls", false},
      {"noext", "*.xls", false},         {"Book.xlsx", "*.xl?", false},
      {"Book.xls", "*.xl?", true},       {"Résumé.ÉTÉ", "*.été", true},
      {"Résumé.ÉTÉS", "*.été", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

}  // namespace
}  // namespace gt
