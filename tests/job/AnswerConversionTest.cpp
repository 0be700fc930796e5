#include "job/AnswerConversion.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Failure.h"

namespace gt {
namespace {

TEST(AnswerAsInt16, ConvertsTheWholeAnswerWithHalvesToEven) {
  const struct {
    std::string answer;
    int expected;
  } cases[] = {
      {"3", 3},           {" 7 ", 7},       {"2.5", 2},         {"3.5", 4},         {"-2.5", -2},
      {"0.5", 0},         {"0.4", 0},       {"1.5", 2},         {"1e3", 1000},      {"&H10", 16},
      {"&H8000", -32768}, {"32767", 32767}, {"-32768", -32768}, {"32767.4", 32767},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(answerAsInt16(c.answer), c.expected) << '"' << c.answer << '"';
  }
}

TEST(AnswerAsInt16, FailsLikeTheConversionWhenTheWholeAnswerIsNoNumberOrTooLarge) {
  const struct {
    std::string answer;
    std::string description;
  } cases[] = {
      {"12abc", "Type mismatch"}, {"", "Type mismatch"}, {"abc", "Type mismatch"},
      {"1 2", "Type mismatch"},   {"40000", "Overflow"}, {"-32769", "Overflow"},
      {"32767.5", "Overflow"},    {"1e10", "Overflow"},
  };
  for (const auto& c : cases) {
    try {
      answerAsInt16(c.answer);
      ADD_FAILURE() << '"' << c.answer << "\" converted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.what(), c.description) << '"' << c.answer << '"';
    }
  }
}

}  // namespace
}  // namespace gt
