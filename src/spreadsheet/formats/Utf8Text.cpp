#include "spreadsheet/formats/Utf8Text.h"

namespace gt::sheet {

char32_t readCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t minimum = 0;
  char32_t codePoint = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07;
  }
  bool wellFormed = length != 0 && text.size() - at >= length;
  for (std::size_t i = 1; wellFormed && i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    wellFormed = (byte & 0xC0) == 0x80;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (!wellFormed || codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
    ++at;
    return kReplacementCharacter;
  }
  at += length;
  return codePoint;
}

}  // namespace gt::sheet
