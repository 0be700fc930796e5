#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Failure.h"

namespace gt {
namespace {

TEST(NumberText, NumbersInEveryFormTheyAreWritten) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1", 1},     {" 8 ", 8},     {"-1", -1},      {"+3", 3},    {"2.5", 2.5},
               {".5", 0.5},  {"1e2", 100},   {"1D2", 100},    {"&H1F", 31}, {"&o17", 15},
               {"\t0\t", 0}, {"&HFFFF", -1}, {"1e300", 1e300}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(numberFromText(c.text), c.value) << c.text;
}

TEST(NumberText, TextsThatAreNoNumberAsAWholeFail) {
  for (const char* text :
       {"", " ", "abc", "1a", "12abc", "--1", "+-1", "inf", "nan", "&H", "&HZZ", "1 2"}) {
    try {
      numberFromText(text);
      ADD_FAILURE() << '"' << text << "\" converted";
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure.what(), "Type mismatch") << '"' << text << '"';
    }
  }
}

TEST(NumberText, Integers16RoundHalvesToEven) {
  const struct {
    std::string text;
    int expected;
  } cases[] = {
      {"3", 3},     {" 7 ", 7},         {"2.5", 2},       {"3.5", 4},         {"-2.5", -2},
      {"0.5", 0},   {"0.4", 0},         {"-0.5", 0},      {"1.5", 2},         {"1e3", 1000},
      {"&H10", 16}, {"&H8000", -32768}, {"32767", 32767}, {"-32768", -32768}, {"32767.4", 32767},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(integer16FromText(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(NumberText, Integers16OutsideSixteenBitsOverflow) {
  for (const char* text : {"32768", "-32769", "40000", "32767.5", "1e10", "1e300", "1e400"}) {
    try {
      integer16FromText(text);
      ADD_FAILURE() << text << " converted";
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure.what(), "Overflow") << text;
    }
  }
}

TEST(NumberText, TruthValuesAreWordsOrNumbers) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"True", true}, {"false", false}, {" TRUE ", true}, {"1", true},
               {"0", false},   {"-1", true},     {"0.0", false},   {"2", true}};
  for (const auto& c : cases) EXPECT_EQ(truthFromText(c.text), c.value) << c.text;
  EXPECT_THROW(truthFromText("yes"), Failure);
  EXPECT_THROW(truthFromText(""), Failure);
}

}  // namespace
}  // namespace gt
