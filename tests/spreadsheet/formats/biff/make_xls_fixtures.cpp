// Writes the committed legacy fixtures into the folder given as the only
// argument (tests/data/xls): each workbook of XlsxFixtures as .xlsx, and
// LibreOffice's .xls conversion of it. Run again after changing them; needs
// LibreOffice.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "XlsxFixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_xls_fixtures FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  try {
    for (const auto& fixture : gt::test::xlsxFixtures()) {
      const std::string xlsx = (folder / (fixture.name + ".xlsx")).string();
      fixture.write(xlsx);
      gt::test::convertToXls(xlsx, folder.string());
      std::printf("wrote %s and its .xls\n", xlsx.c_str());
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
