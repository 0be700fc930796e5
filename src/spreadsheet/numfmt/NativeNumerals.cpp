#include "spreadsheet/numfmt/NativeNumerals.h"

#include <algorithm>
#include <array>

namespace gt::sheet {

struct NativeNumerals {
  std::array<std::string_view, 10> digits;
  // Tens, hundreds and thousands inside a group of four digits.
  std::array<std::string_view, 3> units;
  // Ten thousands and hundred millions: the groups of four.
  std::array<std::string_view, 2> groups;
  // Marks a run of zeros between other digits ("一万零五"); empty for none.
  std::string_view zeroGap;
  // Whether one is left unwritten before tens, hundreds and thousands (十 for
  // 10 where Chinese writes 一十).
  bool omitOneBeforeUnits;
};

namespace {

constexpr std::array<std::string_view, 10> kFullWidth = {"０", "１", "２", "３", "４",
                                                         "５", "６", "７", "８", "９"};
constexpr std::array<std::string_view, 10> kKanji = {"〇", "一", "二", "三", "四",
                                                     "五", "六", "七", "八", "九"};

constexpr NativeNumerals kChinese[3] = {
    {kKanji, {"十", "百", "千"}, {"万", "亿"}, "零", false},
    {{"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"},
     {"拾", "佰", "仟"},
     {"万", "亿"},
     "零",
     false},
    {kFullWidth, {"十", "百", "千"}, {"万", "亿"}, "零", false},
};

constexpr NativeNumerals kJapanese[3] = {
    {kKanji, {"十", "百", "千"}, {"万", "億"}, "", true},
    {{"〇", "壱", "弐", "参", "四", "伍", "六", "七", "八", "九"},
     {"拾", "百", "阡"},
     {"萬", "億"},
     "",
     false},
    {kFullWidth, {"十", "百", "千"}, {"万", "億"}, "", true},
};

constexpr NativeNumerals kKorean[3] = {
    {kKanji, {"十", "百", "千"}, {"萬", "億"}, "", true},
    {{"零", "壹", "貳", "參", "四", "伍", "六", "七", "八", "九"},
     {"拾", "百", "阡"},
     {"萬", "億"},
     "",
     false},
    {kFullWidth, {"十", "百", "千"}, {"萬", "億"}, "", true},
};

constexpr uint32_t kChineseSimplifiedId = 0x0804;
constexpr uint32_t kChineseSingaporeId = 0x1004;
constexpr uint32_t kJapaneseId = 0x0411;
constexpr uint32_t kKoreanId = 0x0412;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// One group of up to four digits, most significant first, zero-padded.
void appendGroup(const NativeNumerals& n, std::string_view group, bool& started, bool& pendingZero,
                 std::string& out) {
  for (size_t i = 0; i < group.size(); ++i) {
    int digit = group[i] - '0';
    size_t unit = group.size() - 1 - i;  // 0 ones, 1 tens, 2 hundreds, 3 thousands
    if (digit == 0) {
      pendingZero = pendingZero || started;
      continue;
    }
    if (pendingZero) out += n.zeroGap;
    pendingZero = false;
    if (!(digit == 1 && unit > 0 && n.omitOneBeforeUnits))
      out += n.digits[static_cast<size_t>(digit)];
    if (unit > 0) out += n.units[unit - 1];
    started = true;
  }
}

// The integer digits in words: groups of four, from the most significant.
void appendIntegerWords(const NativeNumerals& n, std::string_view digits, std::string& out) {
  constexpr size_t kGroups = 3;  // up to hundreds of millions of ten thousands
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits == "0") {
    out += n.digits[0];
    return;
  }
  // Too long for words, or not digits at all (what General shows for a value
  // that is no number): the digits are localised one by one.
  const bool allDigits = std::all_of(digits.begin(), digits.end(), isDigit);
  if (digits.size() > 4 * kGroups || !allDigits) {
    std::string plain(digits);
    localiseDigits(n, plain, 0);
    out += plain;
    return;
  }
  size_t first = digits.size() % 4 == 0 ? 4 : digits.size() % 4;
  size_t groupCount = (digits.size() - first) / 4 + 1;
  bool started = false, pendingZero = false;
  size_t at = 0;
  for (size_t g = 0; g < groupCount; ++g) {
    size_t length = g == 0 ? first : 4;
    std::string_view group = digits.substr(at, length);
    at += length;
    size_t level = groupCount - 1 - g;
    appendGroup(n, group, started, pendingZero, out);
    bool empty = group.find_first_not_of('0') == std::string_view::npos;
    if (!empty && level > 0) out += n.groups[level - 1];
  }
}

}  // namespace

const NativeNumerals* nativeNumerals(int dbNum, uint32_t localeId) {
  if (dbNum < 1 || dbNum > 3) return nullptr;
  size_t level = static_cast<size_t>(dbNum - 1);
  switch (localeId & 0xFFFF) {
    case kChineseSimplifiedId:
    case kChineseSingaporeId:
      return &kChinese[level];
    case kJapaneseId:
      return &kJapanese[level];
    case kKoreanId:
      return &kKorean[level];
    default:
      return nullptr;
  }
}

void localiseDigits(const NativeNumerals& numerals, std::string& out, size_t from) {
  size_t end = out.size();
  size_t firstDigit = from;
  while (firstDigit < end && !isDigit(out[firstDigit])) ++firstDigit;
  if (firstDigit == end) return;
  std::string localised(out, firstDigit);
  out.resize(firstDigit);
  for (char c : localised) {
    if (isDigit(c)) {
      out += numerals.digits[static_cast<size_t>(c - '0')];
    } else {
      out += c;
    }
  }
}

void appendNativeGeneral(const NativeNumerals& numerals, std::string_view general,
                         std::string& out) {
  if (general.find('E') != std::string_view::npos) {
    size_t from = out.size();
    out += general;
    localiseDigits(numerals, out, from);
    return;
  }
  if (!general.empty() && general.front() == '-') {
    out += '-';
    general.remove_prefix(1);
  }
  size_t point = general.find('.');
  appendIntegerWords(numerals, general.substr(0, point), out);
  if (point == std::string_view::npos) return;
  size_t from = out.size();
  out += general.substr(point);
  localiseDigits(numerals, out, from);
}

}  // namespace gt::sheet
