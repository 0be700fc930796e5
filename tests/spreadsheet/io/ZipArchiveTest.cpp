// Reading zip parts: a large part is unpacked on a second thread while the
// caller consumes it; the bytes, their order and the failures stay the same.
// Parts are found by name whatever their slashes and letter case.

#include "spreadsheet/io/ZipArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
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

// Where a deflated part's bytes are changed: its checksum in the directory,
// its first packed block, or its packed size cut to half.
enum class Damage { Checksum, PackedBytes, PackedSize };

struct DamageCase {
  Damage damage;
  const char* reason;
};

void PrintTo(const DamageCase& damageCase, std::ostream* out) {
  *out << damageCase.reason;
}

uint32_t read32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void write32(std::string& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

class DamagedPart : public testing::TestWithParam<DamageCase> {};

// A damaged part fails naming the file, the part and what is wrong with it,
// never handing on bytes that are not the part's.
TEST_P(DamagedPart, FailsNamingTheFileThePartAndTheReason) {
  TestFolder scratch;
  const std::string path = scratch.path("parts.zip");
  writeZip(path, {{"big.xml", largePart()}});
  std::string bytes = test::readFile(path);
  // The one part's local header stands at 0, its directory entry after its data.
  const std::size_t central = bytes.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  const std::size_t dataStart = 30 + read32(bytes, 26) % 0x10000 + read32(bytes, 28) % 0x10000;
  switch (GetParam().damage) {
    case Damage::Checksum:
      write32(bytes, central + 16, read32(bytes, central + 16) ^ 0x5A5A5A5A);
      break;
    case Damage::PackedBytes:
      // A first block of the type deflate reserves (final bit, then 11).
      bytes[dataStart] = '\x07';
      break;
    case Damage::PackedSize:
      write32(bytes, central + 20, read32(bytes, central + 20) / 2);
      break;
  }
  test::writeFile(path, bytes);
  const ZipArchive archive(path, "parts.zip");
  try {
    readWhole(archive, "big.xml");
    FAIL() << "a damaged part was read";
  } catch (const Failure& failure) {
    const std::string what = failure.what();
    EXPECT_NE(what.find("'parts.zip'"), std::string::npos) << what;
    EXPECT_NE(what.find("the part 'big.xml' cannot be unpacked"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().reason), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, DamagedPart,
    testing::Values(DamageCase{Damage::Checksum, "its checksum does not match"},
                    DamageCase{Damage::PackedBytes, "an invalid deflate block"},
                    DamageCase{Damage::PackedSize, "its packed data ends before the part does"}));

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
