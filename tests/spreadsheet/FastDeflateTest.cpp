// The fast packing scope changes zlib's default level on its own thread only,
// and never a level that a caller names.

#include <zlib.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "spreadsheet/io/FastDeflate.h"

namespace gt::sheet {
namespace {

// Sheet-like XML that packs differently at different levels.
std::string sampleXml() {
  std::string xml;
  for (int row = 1; row <= 4000; ++row) {
    xml += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\"><v>" +
           std::to_string(row * 7919 % 100003) + "</v></c></row>";
  }
  return xml;
}

// Packs the text the way minizip does: deflateInit2 with raw deflate.
std::size_t packedSize(const std::string& text, int level) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<unsigned char> out(deflateBound(&stream, text.size()));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  const std::size_t size = stream.total_out;
  deflateEnd(&stream);
  return size;
}

TEST(FastDeflate, OnlyTheDefaultLevelInsideTheScopeOnItsThreadChanges) {
  const std::string xml = sampleXml();
  const std::size_t level1 = packedSize(xml, 1);
  const std::size_t level6 = packedSize(xml, 6);
  const std::size_t level9 = packedSize(xml, 9);
  ASSERT_NE(level1, level6) << "the sample must pack differently at the two levels";

  EXPECT_EQ(packedSize(xml, Z_DEFAULT_COMPRESSION), level6);
  {
    const FastDeflateScope scope;
    EXPECT_EQ(packedSize(xml, Z_DEFAULT_COMPRESSION), level1);
    EXPECT_EQ(packedSize(xml, 9), level9);

    std::size_t otherThread = 0;
    std::thread([&] { otherThread = packedSize(xml, Z_DEFAULT_COMPRESSION); }).join();
    EXPECT_EQ(otherThread, level6);
  }
  EXPECT_EQ(packedSize(xml, Z_DEFAULT_COMPRESSION), level6);
}

}  // namespace
}  // namespace gt::sheet
