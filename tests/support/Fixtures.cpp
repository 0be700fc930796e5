#include "Fixtures.h"

namespace gt::test {

std::string workbookFixture(std::string_view fileName) {
  return std::string(GLYPHTRAWL_WORKBOOK_FIXTURES) + "/" + std::string(fileName);
}

}  // namespace gt::test
