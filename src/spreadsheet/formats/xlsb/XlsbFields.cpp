#include "spreadsheet/formats/xlsb/XlsbFields.h"

#include <bit>

#include "core/text/Utf8.h"

namespace gt::sheet {
namespace {

constexpr uint32_t kNoString = 0xFFFFFFFF;
constexpr std::size_t kCellHeaderSize = 8;
constexpr std::size_t kShortCellHeaderSize = 4;

struct ErrorValue {
  uint8_t code;
  std::string_view text;
};

constexpr ErrorValue kErrorValues[] = {
    {0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
    {0x1D, "#NAME?"}, {0x24, "#NUM!"},   {0x2A, "#N/A"},    {0x2B, "#GETTING_DATA"},
};

}  // namespace

void XlsbFields::need(std::size_t count) const {
  if (left() < count) place_.damaged("ends before its fields do");
}

uint8_t XlsbFields::u8() {
  need(1);
  return static_cast<uint8_t>(body_[at_++]);
}

uint16_t XlsbFields::u16() {
  const uint16_t low = u8();
  return static_cast<uint16_t>(low | (u8() << 8));
}

uint32_t XlsbFields::u32() {
  need(4);
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(body_[at_ + i])) << (8 * i);
  at_ += 4;
  return value;
}

double XlsbFields::xnum() {
  const uint64_t low = u32();
  return std::bit_cast<double>(low | (uint64_t{u32()} << 32));
}

double XlsbFields::rk() {
  const uint32_t bits = u32();
  double value = (bits & 0x2) != 0 ? static_cast<double>(static_cast<int32_t>(bits) >> 2)
                                   : std::bit_cast<double>(uint64_t{bits & 0xFFFFFFFCu} << 32);
  if ((bits & 0x1) != 0) value /= 100;
  return value;
}

void XlsbFields::wideString(std::string& out) {
  characters(u32(), out);
}

void XlsbFields::nullableWideString(std::string& out) {
  const uint32_t count = u32();
  if (count == kNoString) {
    out.clear();
    return;
  }
  characters(count, out);
}

void XlsbFields::characters(uint32_t count, std::string& out) {
  if (count > maxCharacters_) {
    place_.damaged("holds a text of " + std::to_string(count) + " characters, more than " +
                   std::to_string(maxCharacters_));
  }
  need(std::size_t{count} * 2);
  units_.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    units_[i] = static_cast<char16_t>(static_cast<uint8_t>(body_[at_ + 2 * i]) |
                                      (static_cast<uint8_t>(body_[at_ + 2 * i + 1]) << 8));
  }
  at_ += std::size_t{count} * 2;
  out.clear();
  text::utf16ToUtf8(units_, out);
}

void XlsbFields::richString(std::string& out) {
  u8();  // whether runs and phonetic text follow; the text comes first either way
  wideString(out);
}

XlsbCellHeader XlsbFields::cell() {
  need(kCellHeaderSize);
  XlsbCellHeader header;
  header.column = u32();
  header.style = u32() & 0xFFFFFF;
  return header;
}

XlsbCellHeader XlsbFields::shortCell(uint32_t previousColumn) {
  need(kShortCellHeaderSize);
  XlsbCellHeader header;
  header.column = previousColumn + 1;
  header.style = u32() & 0xFFFFFF;
  return header;
}

void XlsbFields::skip(std::size_t count) {
  need(count);
  at_ += count;
}

std::string_view xlsbErrorText(uint8_t code) {
  for (const ErrorValue& error : kErrorValues) {
    if (error.code == code) return error.text;
  }
  return {};
}

bool xlsbErrorCode(std::string_view text, uint8_t& code) {
  for (const ErrorValue& error : kErrorValues) {
    if (error.text == text) {
      code = error.code;
      return true;
    }
  }
  return false;
}

}  // namespace gt::sheet
