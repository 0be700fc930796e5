#include "Fixtures.h"

namespace gt::test {

std::string testDataFile(std::string_view relative) {
  return std::string(GLYPHTRAWL_TEST_DATA) + "/" + std::string(relative);
}

std::string workbookFixture(std::string_view fileName) {
  return testDataFile("workbooks/" + std::string(fileName));
}

}  // namespace gt::test
