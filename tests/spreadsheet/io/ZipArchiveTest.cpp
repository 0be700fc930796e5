// Reading zip parts: a large part is unpacked on a second thread while the
// caller consumes it; the bytes, their order and the failures stay the same.
// Parts are found by name whatever their slashes and letter case.

#include "spreadsheet/io/ZipArchive.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "core/Failure.h"
#include "support/TestFolder.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::TestFolder;
using test::writeZip;

// Text that packs to well over the size at which reading overlaps.
std::string largePart() {
  std::mt19937 random(7);
  std::string text;
  text.reserve(3 * 1024 * 1024);
  while (text.size() < 3 * 1024 * 1024) {
    text += "<c r=\"A" + std::to_string(random() % 100000) + "\"><v>" + std::to_string(random()) +
            "</v></c>";
  }
  return text;
}

std::string readWhole(const ZipArchive& archive, const std::string& part) {
  std::string whole;
  archive.read(part, [&](const char* data, std::size_t size) { whole.append(data, size); });
  return whole;
}

TEST(ZipArchive, LargeAndSmallPartsReadBackExactly) {
  TestFolder scratch;
  const std::string big = largePart();
  writeZip(scratch.path("parts.zip"), {{"big.xml", big}, {"small.xml", "<a>b</a>"}});
  const ZipArchive archive(scratch.path("parts.zip"), "parts.zip");
  EXPECT_EQ(readWhole(archive, "big.xml"), big);
  EXPECT_EQ(readWhole(archive, "small.xml"), "<a>b</a>");
  // Read again: nothing of the first reading is left over.
  EXPECT_EQ(readWhole(archive, "big.xml"), big);
}

TEST(ZipArchive, AConsumerThatFailsStopsTheReadingAndItsFailureComesThrough) {
  TestFolder scratch;
  writeZip(scratch.path("parts.zip"), {{"big.xml", largePart()}});
  const ZipArchive archive(scratch.path("parts.zip"), "parts.zip");
  std::size_t pieces = 0;
  EXPECT_THROW(archive.read("big.xml",
                            [&](const char*, std::size_t) {
                              if (++pieces == 3) throw Failure("the parser gave up");
                            }),
               Failure);
  EXPECT_EQ(pieces, 3U);
  EXPECT_EQ(readWhole(archive, "big.xml").size(), largePart().size());
}

// Other writers store folders with backslashes and names in other letter
// cases; a part is found under its usual name all the same, and only where
// it is.
TEST(ZipArchive, FindsPartsWhateverTheirSlashesAndLetterCase) {
  TestFolder scratch;
  writeZip(scratch.path("odd.zip"), {{"xl\\Worksheets\\Sheet1.xml", "<sheet/>"},
                                     {"[content_types].xml", "<types/>"},
                                     {"xl/styles.xml", "<styles/>"}});
  const ZipArchive archive(scratch.path("odd.zip"), "odd.zip");
  EXPECT_EQ(archive.find("xl/worksheets/sheet1.xml"), "xl\\Worksheets\\Sheet1.xml");
  EXPECT_EQ(archive.find("XL/WORKSHEETS/SHEET1.XML"), "xl\\Worksheets\\Sheet1.xml");
  EXPECT_EQ(readWhole(archive, "xl/worksheets/sheet1.xml"), "<sheet/>");
  EXPECT_EQ(archive.find("[Content_Types].xml"), "[content_types].xml");
  EXPECT_EQ(readWhole(archive, "XL/Styles.xml"), "<styles/>");
  EXPECT_FALSE(archive.has("xl/worksheets/sheet2.xml"));
  EXPECT_FALSE(archive.has("xl/worksheets"));
  try {
    readWhole(archive, "xl/worksheets/sheet2.xml");
    FAIL() << "a missing part was read";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("'xl/worksheets/sheet2.xml' is missing"),
              std::string::npos)
        << failure.what();
  }
}

}  // namespace
}  // namespace gt::sheet
