// Writing zip files in one pass: what we write, libzip reads back with its
// strictest checks, entry for entry and byte for byte, with Zip64 fields
// where (and only where) a size or offset outgrows the classic ones.

#include "spreadsheet/io/ZipWriter.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <random>
#include <string>

#include "core/Failure.h"
#include "spreadsheet/io/Deflate.h"
#include "spreadsheet/io/ZipArchive.h"
#include "support/TestFolder.h"

namespace gt::sheet {
namespace {

using test::TestFolder;
using Entries = std::map<std::string, std::string>;

// Bytes that deflate cannot shrink, so packed sizes grow with them.
std::string noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

void writeEntries(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& entries,
                  uint64_t classicLimit = ZipWriter::kClassicLimit) {
  ZipWriter zip(path, "Cannot save 'x': ", classicLimit);
  for (const auto& [name, content] : entries) {
    zip.beginEntry(name);
    // In uneven pieces, as a producer hands them over.
    for (std::size_t at = 0; at < content.size(); at += 70001)
      zip.write(std::string_view(content).substr(at, 70001));
    zip.endEntry();
  }
  zip.finish();
}

// Every entry, read by libzip after it checked that the local headers agree
// with the central directory; an empty map when libzip refuses the file.
Entries readBack(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    ADD_FAILURE() << "libzip refuses the file, error " << error;
    return {};
  }
  Entries entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
      ADD_FAILURE() << "entry " << i << ": " << zip_strerror(archive);
      continue;
    }
    std::string content;
    char piece[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, piece, sizeof piece)) > 0)
      content.append(piece, static_cast<std::size_t>(got));
    EXPECT_EQ(got, 0) << "entry " << i << " reads to its end (checksum and size)";
    zip_fclose(file);
    entries[zip_get_name(archive, index, ZIP_FL_ENC_RAW)] = content;
  }
  zip_discard(archive);
  return entries;
}

const std::vector<std::pair<std::string, std::string>> kSample = {
    {"[Content_Types].xml", "<Types/>"},
    {"xl/worksheets/sheet1.xml", noise(600000, 1) + std::string(2000000, 'x')},
    {"empty.xml", ""},
    {"xl/Grüße.xml", "<a>ü</a>"},
};

TEST(ZipWriting, LibzipReadsEveryEntryBackExactly) {
  TestFolder scratch;
  const std::string path = scratch.path("sample.zip");
  writeEntries(path, kSample);
  EXPECT_EQ(readBack(path), Entries(kSample.begin(), kSample.end()));
  const std::string bytes = test::readFile(path);
  EXPECT_EQ(bytes.find("PK\x06\x06"), std::string::npos) << "no Zip64 record in a small file";
  EXPECT_LT(bytes.size(), 600000u + 200000u) << "the repeated letter is packed";
}

// A stored entry keeps its bytes as they are, its checksum and sizes in its
// header, and the packed entries after it read back as ever; past a large
// file's first megabyte the writing goes on on the packing thread.
TEST(ZipWriting, StoredEntriesReadBackBesidePackedOnes) {
  TestFolder scratch;
  const std::string path = scratch.path("stored.zip");
  const std::string big = noise(1500000, 2);
  {
    ZipWriter zip(path, "Cannot save 'x': ");
    zip.storeEntry("mimetype", "application/x-test");
    zip.beginEntry("big.bin");
    zip.write(big);
    zip.endEntry();
    zip.storeEntry("late.txt", "stored after the thread began");
    zip.finish();
  }
  EXPECT_EQ(readBack(path), (Entries{{"mimetype", "application/x-test"},
                                     {"big.bin", big},
                                     {"late.txt", "stored after the thread began"}}));
  const std::string bytes = test::readFile(path);
  EXPECT_EQ(bytes.substr(30, 8 + 18), "mimetypeapplication/x-test")
      << "unpacked, right after its name";
  EXPECT_EQ(bytes[6] & 0x08, 0) << "no data descriptor";
}

// An entry joined from pieces packed elsewhere, each a stream of its own
// ended on a byte boundary but the last: it unpacks to the pieces' bytes in
// order, its checksum and size those of the whole, before and after the
// packing thread began.
TEST(ZipWriting, PiecesPackedBeforehandJoinIntoOneEntry) {
  const std::vector<std::string> texts = {"<head>", noise(300000, 3), std::string(900000, 'y'), "",
                                          "<tail/>"};
  std::vector<ZipWriter::PackedPiece> pieces;
  std::string whole;
  RawDeflater deflater;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ZipWriter::PackedPiece piece;
    auto append = [&](const unsigned char* bytes, std::size_t size) {
      piece.bytes.append(reinterpret_cast<const char*>(bytes), size);
    };
    const bool last = i + 1 == texts.size();
    deflater.reset();
    deflater.pack(texts[i], last, append);
    if (!last) deflater.endSegment(append);
    piece.crc = crc32Of(0, texts[i].data(), texts[i].size());
    piece.size = texts[i].size();
    pieces.push_back(std::move(piece));
    whole += texts[i];
  }
  TestFolder scratch;
  const std::string path = scratch.path("joined.zip");
  {
    ZipWriter zip(path, "Cannot save 'x': ");
    zip.packEntry("first.xml", "<a/>");
    zip.packedEntry("content.xml", pieces);
    zip.packedEntry("again.xml", pieces);  // now on the packing thread
    zip.finish();
  }
  EXPECT_EQ(readBack(path),
            (Entries{{"first.xml", "<a/>"}, {"content.xml", whole}, {"again.xml", whole}}));
  // Our own reader checks the checksum and size as it unpacks.
  const ZipArchive archive(path, "joined.zip");
  std::string content;
  archive.read("content.xml",
               [&](const char* data, std::size_t size) { content.append(data, size); });
  EXPECT_EQ(content, whole);
}

// A lowered limit stands in for 4 GiB: the entry past it in size, the entry
// that begins past it and the central directory that does get Zip64 fields.
TEST(ZipWriting, SizesAndOffsetsPastTheClassicFieldsGetZip64Fields) {
  TestFolder scratch;
  const std::string path = scratch.path("zip64.zip");
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"small.xml", "<a/>"},
      {"large.bin", noise(50000, 2)},
      {"late.xml", "<b/>"},
  };
  writeEntries(path, entries, 10000);
  EXPECT_EQ(readBack(path), Entries(entries.begin(), entries.end()));
  const std::string bytes = test::readFile(path);
  EXPECT_NE(bytes.find("PK\x06\x06"), std::string::npos) << "the Zip64 end record";
  EXPECT_NE(bytes.find("PK\x06\x07"), std::string::npos) << "its locator";
}

TEST(ZipWriting, AFileThatCannotBeCreatedIsNamedWithTheReason) {
  TestFolder scratch;
  try {
    ZipWriter zip(scratch.path("missing/out.zip"), "Cannot save 'out.zip': ");
    FAIL() << "a file was created in a missing folder";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "Cannot save 'out.zip': the file cannot be created (No such file or directory)");
  }
}

}  // namespace
}  // namespace gt::sheet
