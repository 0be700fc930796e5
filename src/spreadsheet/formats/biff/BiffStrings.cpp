#include "spreadsheet/formats/biff/BiffStrings.h"

namespace gt::sheet {
namespace {

constexpr uint8_t kTwoByteCharacters = 0x01;
constexpr uint8_t kPhoneticData = 0x04;
constexpr uint8_t kRichText = 0x08;
constexpr std::size_t kRunSize = 4;

std::size_t readCount(BiffCursor& cursor, std::size_t countBytes) {
  return countBytes == 1 ? cursor.u8() : cursor.u16();
}

}  // namespace

void readUnicodeString(BiffCursor& cursor, std::size_t countBytes, std::string& out) {
  const std::size_t count = readCount(cursor, countBytes);
  const uint8_t flags = cursor.u8();
  const std::size_t runs = (flags & kRichText) != 0 ? cursor.u16() : 0;
  const std::size_t phonetic = (flags & kPhoneticData) != 0 ? cursor.u32() : 0;
  cursor.characters(count, (flags & kTwoByteCharacters) != 0, out);
  cursor.skip(runs * kRunSize);
  cursor.skip(phonetic);
}

void readByteString(BiffCursor& cursor, std::size_t countBytes, const CodePage& codePage,
                    std::string& out) {
  const std::size_t count = readCount(cursor, countBytes);
  const std::string_view bytes = cursor.take(count);
  codePage.append(bytes, out);
}

}  // namespace gt::sheet
