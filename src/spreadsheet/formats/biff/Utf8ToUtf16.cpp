#include "spreadsheet/formats/biff/Utf8ToUtf16.h"

#include "spreadsheet/formats/Utf8Text.h"

namespace gt::sheet {
namespace {

template <typename Emit>
void forEachUnit(std::string_view utf8, Emit emit) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    const char32_t codePoint = readCodePoint(utf8, at);
    if (codePoint < 0x10000) {
      emit(static_cast<char16_t>(codePoint));
    } else {
      const char32_t offset = codePoint - 0x10000;
      emit(static_cast<char16_t>(0xD800 + (offset >> 10)));
      emit(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
  }
}

}  // namespace

void appendUtf16(std::string_view utf8, std::u16string& out) {
  forEachUnit(utf8, [&out](char16_t unit) { out.push_back(unit); });
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t count = 0;
  forEachUnit(utf8, [&count](char16_t) { ++count; });
  return count;
}

}  // namespace gt::sheet
