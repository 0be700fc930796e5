#include "spreadsheet/formats/xlsb/XlsbRecordWriter.h"

#include <bit>

namespace gt::sheet::xlsb {

void appendHeader(std::string& out, uint16_t type, uint32_t size) {
  out.push_back(static_cast<char>(type < 0x80 ? type : (type & 0x7F) | 0x80));
  if (type >= 0x80) out.push_back(static_cast<char>(type >> 7));
  do {
    const auto low = static_cast<uint8_t>(size & 0x7F);
    size >>= 7;
    out.push_back(static_cast<char>(size != 0 ? low | 0x80 : low));
  } while (size != 0);
}

void appendU8(std::string& out, uint8_t value) {
  out.push_back(static_cast<char>(value));
}

void appendU16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void appendU32(std::string& out, uint32_t value) {
  appendU16(out, static_cast<uint16_t>(value & 0xFFFF));
  appendU16(out, static_cast<uint16_t>(value >> 16));
}

void appendXnum(std::string& out, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  appendU32(out, static_cast<uint32_t>(bits & 0xFFFFFFFF));
  appendU32(out, static_cast<uint32_t>(bits >> 32));
}

void appendWideString(std::string& out, std::u16string_view text) {
  appendU32(out, static_cast<uint32_t>(text.size()));
  for (const char16_t unit : text) appendU16(out, static_cast<uint16_t>(unit));
}

void appendRecord(std::string& out, uint16_t type, std::string_view body) {
  appendHeader(out, type, static_cast<uint32_t>(body.size()));
  out.append(body);
}

}  // namespace gt::sheet::xlsb
