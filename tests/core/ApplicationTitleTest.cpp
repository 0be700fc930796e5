#include "core/ApplicationTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace gt {
namespace {

TEST(ApplicationTitle, ProductNameOfFortyCharactersOrFewerIsUsedWhole) {
  EXPECT_EQ(applicationTitle(), "Glyphtrawl");
  const std::string forty(40, 'a');
  EXPECT_EQ(shortenToApplicationTitle(forty), forty);
  EXPECT_EQ(shortenToApplicationTitle(""), "");
}

TEST(ApplicationTitle, LongNamesLoseTheirLastWordsOneAtATime) {
  // 60 characters: words of 9 letters and a space.
  const std::string sixty = "Alphabeta Gammadelt Epsilonze Etathetai Iotakappa Lambdamuu";
  ASSERT_EQ(sixty.size(), 59U);
  EXPECT_EQ(shortenToApplicationTitle(sixty + "x"), "Alphabeta Gammadelt Epsilonze Etathetai");
  // The word that ends exactly at 40 stays; one character more and it goes.
  EXPECT_EQ(shortenToApplicationTitle(std::string(40, 'a') + " b"), std::string(40, 'a'));
  EXPECT_EQ(shortenToApplicationTitle("abc " + std::string(37, 'd')), "abc");
}

TEST(ApplicationTitle, CountsCharactersNotBytes) {
  std::string fortyAccented;
  for (int i = 0; i < 40; ++i) {
    fortyAccented += "\xC3\xA9";
  }
  EXPECT_EQ(shortenToApplicationTitle(fortyAccented), fortyAccented);
  EXPECT_EQ(shortenToApplicationTitle(fortyAccented + "\xC3\xA9"), fortyAccented);
}

TEST(ApplicationTitle, LongNameWithoutSpaceIsCutAtForty) {
  EXPECT_EQ(shortenToApplicationTitle(std::string(55, 'z')), std::string(40, 'z'));
  EXPECT_EQ(shortenToApplicationTitle("ab " + std::string(50, 'z')), "ab");
}

}  // namespace
}  // namespace gt
