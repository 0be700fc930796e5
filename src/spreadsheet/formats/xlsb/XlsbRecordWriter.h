#pragma once

// Binary workbook records as bytes: a record's header (its type and size in
// the format's seven-bits-a-byte form), then little-endian fields appended
// behind it.

#include <cstdint>
#include <string>
#include <string_view>

namespace gt::sheet::xlsb {

void appendHeader(std::string& out, uint16_t type, uint32_t size);
void appendU8(std::string& out, uint8_t value);
void appendU16(std::string& out, uint16_t value);
void appendU32(std::string& out, uint32_t value);
void appendXnum(std::string& out, double value);
// An XLWideString of UTF-16 units.
void appendWideString(std::string& out, std::u16string_view text);
// The bytes an XLWideString of text takes.
inline uint32_t wideStringSize(std::u16string_view text) {
  return 4 + 2 * static_cast<uint32_t>(text.size());
}

// A whole record whose body is given.
void appendRecord(std::string& out, uint16_t type, std::string_view body = {});

}  // namespace gt::sheet::xlsb
