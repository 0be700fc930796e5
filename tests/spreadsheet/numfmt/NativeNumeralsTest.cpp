// Numbers in East Asian numerals: "[DBNum1]" to "[DBNum3]" with a Chinese,
// Japanese or Korean locale tag.

#include <limits>

#include "ShownCase.h"
#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {
namespace {

// Rule: with [DBNum1], [DBNum2] or [DBNum3] and the locale tag [$-804]
// (Chinese), [$-411] (Japanese) or [$-412] (Korean) in its section, General
// writes the integer part in words, digits with their units in groups of four
// (十 百 千 within a group, 万 and 亿 between groups), and the decimals digit
// by digit after the point; digit placeholders write each digit as the
// script's digit, literals, separators and signs untouched. Chinese writes
// the one before a unit (一十) and one 零 for a run of zeros between digits;
// Japanese and Korean leave out both, except that their formal [DBNum2]
// writes the one. [DBNum1] uses the common digits, [DBNum2] the formal ones
// that resist alteration, [DBNum3] full-width digits with the common units.
// Without such a locale tag, or with another, the tags change nothing.
class NativeNumerals : public ShownAsExcel {};
TEST_P(NativeNumerals, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Chinese, NativeNumerals,
    ::testing::Values(ShownCase{12323, "[DBNum1][$-804]General", "一万二千三百二十三"},
                      ShownCase{12323, "[DBNum2][$-804]General", "壹万贰仟叁佰贰拾叁"},
                      ShownCase{12323, "[DBNum3][$-804]General", "１万２千３百２十３"},
                      ShownCase{123, "[DBNum2][$-804]General", "壹佰贰拾叁"},
                      ShownCase{10, "[DBNum1][$-804]General", "一十"},
                      ShownCase{10005, "[DBNum1][$-804]General", "一万零五"},
                      ShownCase{1010, "[DBNum1][$-804]General", "一千零一十"},
                      ShownCase{100500, "[DBNum1][$-804]General", "一十万零五百"},
                      ShownCase{100000000, "[DBNum1][$-804]General", "一亿"},
                      ShownCase{12345678901, "[DBNum1][$-804]General",
                                "一百二十三亿四千五百六十七万八千九百零一"},
                      ShownCase{0, "[DBNum1][$-804]General", "〇"},
                      ShownCase{-12.5, "[DBNum1][$-804]General", "-一十二.五"},
                      ShownCase{123456789000, "[DBNum1][$-804]General", "一.二三四五七E+一一"},
                      ShownCase{12323, "[DBNum1][$-804]0", "一二三二三"},
                      ShownCase{1234.5, "[DBNum2][$-804]#,##0.00", "壹,贰叁肆.伍零"},
                      ShownCase{12345, "[DBNum3][$-804]0.0E+00", "１.２E+０４"},
                      ShownCase{12323, "[DBNum1][$-804]General\"元\"", "一万二千三百二十三元"}));

INSTANTIATE_TEST_SUITE_P(
    Japanese, NativeNumerals,
    ::testing::Values(ShownCase{12323, "[DBNum1][$-411]General", "一万二千三百二十三"},
                      ShownCase{12323, "[DBNum2][$-411]General", "壱萬弐阡参百弐拾参"},
                      ShownCase{12323, "[DBNum3][$-411]General", "１万２千３百２十３"},
                      ShownCase{10, "[DBNum1][$-411]General", "十"},
                      ShownCase{1010, "[DBNum1][$-411]General", "千十"},
                      ShownCase{10005, "[DBNum1][$-411]General", "一万五"},
                      ShownCase{3.75, "[DBNum1][$-411]# ?/?", "三 三/四"}));

INSTANTIATE_TEST_SUITE_P(
    Korean, NativeNumerals,
    ::testing::Values(ShownCase{12323, "[DBNum1][$-412]General", "一萬二千三百二十三"},
                      ShownCase{12323, "[DBNum2][$-412]General", "壹萬貳阡參百貳拾參"},
                      ShownCase{12323, "[DBNum3][$-412]General", "１萬２千３百２十３"},
                      ShownCase{110, "[DBNum1][$-412]General", "百十"}));

INSTANTIATE_TEST_SUITE_P(Unchanged, NativeNumerals,
                         ::testing::Values(ShownCase{12323, "[DBNum1]General", "12323"},
                                           ShownCase{12323, "[DBNum1][$-409]General", "12323"},
                                           ShownCase{12323, "[$-804]General", "12323"},
                                           ShownCase{12323, "[DBNum4][$-804]General", "12323"},
                                           ShownCase{45366, "[DBNum1][$-804]yyyy-mm-dd",
                                                     "2024-03-15"}));

// A value that is no number has no digits to put in words: it shows as
// General shows it, never read as digits.
TEST(NativeNumeralsOfNoNumber, ShowAsGeneralShowsThem) {
  for (const double value :
       {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    for (const char* code : {"[DBNum1][$-804]General", "[DBNum2][$-411]General"}) {
      EXPECT_EQ(formatNumber(value, code), formatNumber(value, "General")) << code << " " << value;
    }
  }
}

}  // namespace
}  // namespace gt::sheet
