#include <gtest/gtest.h>

#include "app/StoredValues.h"
#include "core/Failure.h"

namespace {

using gt::app::storedInteger16;
using gt::app::storedNumber;
using gt::app::storedTruth;

TEST(StoredValues, NumbersInTheFormsTheStoreHolds) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"1", 1},    {" 8 ", 8},   {"-1", -1},   {"+3", 3},    {"2.5", 2.5},
               {".5", 0.5}, {"1e2", 100}, {"&H1F", 31}, {"&o17", 15}, {"\t0\t", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(storedNumber(c.text), c.value) << c.text;
}

TEST(StoredValues, TextsThatAreNoNumberFail) {
  for (const char* text : {"", " ", "abc", "1a", "--1", "+-1", "inf", "nan", "&H", "&HZZ", "1 2"}) {
    EXPECT_THROW(storedNumber(text), gt::Failure) << '"' << text << '"';
  }
}

TEST(StoredValues, IntegersRoundHalvesToEvenWithinSixteenBits) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"8", 8},         {"2.5", 2},         {"3.5", 4},        {"-0.5", 0},
               {"32767", 32767}, {"-32768", -32768}, {"32767.4", 32767}};
  for (const Case& c : cases) EXPECT_EQ(storedInteger16(c.text), c.value) << c.text;
}

TEST(StoredValues, IntegersOutsideSixteenBitsOverflow) {
  for (const char* text : {"32768", "-32769", "40000", "32767.5", "1e300"}) {
    try {
      storedInteger16(text);
      ADD_FAILURE() << text << " converted";
    } catch (const gt::Failure& failure) {
      EXPECT_STREQ(failure.what(), "Overflow") << text;
    }
  }
}

TEST(StoredValues, TruthValuesAreWordsOrNumbers) {
  struct Case {
    const char* text;
    bool value;
  } cases[] = {{"True", true}, {"false", false}, {" TRUE ", true}, {"1", true},
               {"0", false},   {"-1", true},     {"0.0", false},   {"2", true}};
  for (const Case& c : cases) EXPECT_EQ(storedTruth(c.text), c.value) << c.text;
  EXPECT_THROW(storedTruth("yes"), gt::Failure);
  EXPECT_THROW(storedTruth(""), gt::Failure);
}

}  // namespace
