// Behaviour that the fixture table cannot show: codes that do not parse,
// dates outside the date system, texts through text sections, the cache
// shared between threads.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {
namespace {

std::string text(std::string_view value, std::string_view code) {
  std::string out;
  numberFormatFor(code).formatText(value, out);
  return out;
}

struct Case {
  double value;
  const char* code;
  const char* shown;
};

class FormatCase : public ::testing::TestWithParam<Case> {};

TEST_P(FormatCase, Shows) {
  EXPECT_EQ(formatNumber(GetParam().value, GetParam().code), GetParam().shown)
      << GetParam().value << " through [" << GetParam().code << "]";
}

// A code that cannot be parsed shows the number as General.
INSTANTIATE_TEST_SUITE_P(BrokenCodes, FormatCase,
                         ::testing::Values(Case{1234.5, "0.00\"unclosed", "1234.5"},
                                           Case{-2.25, "[Red0.0", "-2.25"},
                                           Case{7, "0;0;0;0;0", "7"}, Case{1.5, "[>abc]0", "1.5"}));

// Excel fills a cell with '#' for a date it cannot show: as wide as the text
// of the value's magnitude when negative, else a fixed run of eight.
INSTANTIATE_TEST_SUITE_P(DatesOutsideTheSystem, FormatCase,
                         ::testing::Values(Case{-1, "m/d/yyyy", "########"},
                                           Case{-0.5, "h:mm", "#####"},
                                           Case{2958466, "m/d/yyyy", "########"},
                                           Case{2958465, "m/d/yyyy", "12/31/9999"},
                                           Case{-1, "m/d/yyyy;\"before\"", "before"}));

// Fractions of numbers past 15 digits have nothing after the point to show.
INSTANTIATE_TEST_SUITE_P(HugeFractions, FormatCase,
                         ::testing::Values(Case{1e300, "# ?/?", "1E+300"},
                                           Case{-1e20, "?/?", "-1E+20"},
                                           Case{12.5, "# ?/2", "12 1/2"}));

// Three or more hour letters show as two ("hhh" is "hh").
INSTANTIATE_TEST_SUITE_P(LongLetterRuns, FormatCase,
                         ::testing::Values(Case{0.25, "hhh:mm", "06:00"},
                                           Case{0.25, "h:mmm", "6:Jan"},
                                           Case{45000, "yyyyy", "2023"}));

INSTANTIATE_TEST_SUITE_P(ConditionsThatMatchNothing, FormatCase,
                         ::testing::Values(Case{5, "[>100]0;[<-100]0", "########"},
                                           Case{500, "[>100]0;[<-100]0", "500"}));

INSTANTIATE_TEST_SUITE_P(ElapsedAndSubSeconds, FormatCase,
                         ::testing::Values(Case{2.5, "[h]:mm", "60:00"},
                                           Case{1.000011574, "[ss]", "86401"},
                                           Case{0.0000115740, "ss.000", "01.000"},
                                           Case{0.5, "[hhh]", "012"},
                                           Case{0.99999999, "h:mm:ss", "0:00:00"},
                                           Case{0.99999999, "[h]:mm:ss", "24:00:00"}));

TEST(NumberFormatText, TextSectionFramesTheText) {
  EXPECT_EQ(text("abc", "\"Item: \"@"), "Item: abc");
  EXPECT_EQ(text("abc", "0;-0;0;[Red]\"<\"@\">\""), "<abc>");
  EXPECT_EQ(text("abc", "0;-0;0;\"no text\""), "no text");
  EXPECT_EQ(text("abc", "@@"), "abcabc");
}

TEST(NumberFormatText, CodeWithoutTextSectionShowsTextUnchanged) {
  EXPECT_EQ(text("12", "0.00"), "12");
  EXPECT_EQ(text(" x ", "#,##0;(#,##0)"), " x ");
  EXPECT_EQ(text("x", "m/d/yyyy"), "x");
}

TEST(NumberFormatText, NumberThroughTextOnlyCodeShowsAsGeneral) {
  EXPECT_EQ(formatNumber(0.5, "@"), "0.5");
  EXPECT_EQ(formatNumber(123456789000, "\"Item: \"@"), "1.23457E+11");
}

TEST(NumberFormatDates, DateSystemsDifferByFourYearsAndADay) {
  EXPECT_EQ(formatNumber(0, "yyyy-mm-dd", true), "1904-01-01");
  EXPECT_EQ(formatNumber(0, "yyyy-mm-dd", false), "1900-01-00");
  EXPECT_EQ(formatNumber(60, "yyyy-mm-dd dddd", false), "1900-02-29 Wednesday");
  EXPECT_EQ(formatNumber(61, "yyyy-mm-dd dddd", false), "1900-03-01 Thursday");
  EXPECT_EQ(formatNumber(45000, "yyyy-mm-dd", true), formatNumber(46462, "yyyy-mm-dd", false));
}

TEST(NumberFormatBuiltins, EveryBuiltinCodeFormats) {
  for (int id = 0; id < 50; ++id) {
    std::string_view code = builtinFormatCode(id);
    if (code.empty()) continue;
    std::string shown = formatNumber(1234.5, code);
    EXPECT_FALSE(shown.empty()) << "id " << id;
    EXPECT_EQ(shown.find("########"), std::string::npos) << "id " << id << ": " << shown;
  }
  EXPECT_EQ(formatNumber(1234.5, builtinFormatCode(14)), "5/18/1903");
  EXPECT_EQ(formatNumber(-1234.5, builtinFormatCode(8)), "($1,234.50)");
  EXPECT_EQ(formatNumber(1234.5, builtinFormatCode(48)), "1.2E+3");
}

TEST(NumberFormatCache, ThreadsShareOneParsedFormatPerCode) {
  constexpr int kThreads = 4;
  std::vector<const NumberFormat*> seen(kThreads);
  std::vector<std::string> shown(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([i, &seen, &shown] {
      for (int round = 0; round < 200; ++round) {
        std::string code = "0.0" + std::to_string(round) + "\"x\"";
        numberFormatFor(code);
      }
      seen[i] = &numberFormatFor("#,##0.000 \"shared\"");
      seen[i]->formatNumber(1234.5678, false, shown[i]);
    });
  }
  for (auto& thread : threads) thread.join();
  for (int i = 1; i < kThreads; ++i) EXPECT_EQ(seen[i], seen[0]);
  for (const std::string& s : shown) EXPECT_EQ(s, "1,234.568 shared");
}

}  // namespace
}  // namespace gt::sheet
