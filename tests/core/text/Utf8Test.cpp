// The UTF-8 module: one table of texts, well-formed and not, each read by
// every function that decodes, so that they cannot disagree on a text.

#include "core/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gt::text {
namespace {

struct TextCase {
  const char* why;
  std::string utf8;
  std::u16string utf16;  // as decoded, U+FFFD for each maximal ill-formed subpart
  std::size_t characters;
};

const TextCase kWellFormed[] = {
    {"empty", "", u"", 0},
    {"ASCII with controls", "a\tb\r\n\x01", u"a\tb\r\n\x01", 6},
    {"two bytes", "A\xC3\xB1o", u"A\u00f1o", 3},
    {"three bytes", "\xE2\x82\xAC 5", u"\u20ac 5", 3},
    {"lowest three-byte form", "\xE0\xA0\x80", u"\u0800", 1},
    {"last unit before the surrogates", "\xED\x9F\xBF", u"\ud7ff", 1},
    {"last BMP unit", "\xEF\xBF\xBF", u"\uffff", 1},
    {"a replacement character as written", "\xEF\xBF\xBD", u"\ufffd", 1},
    {"four bytes, one pair", "\xF0\x9F\x98\x80!", u"\U0001F600!", 2},
    {"lowest four-byte form", "\xF0\x90\x80\x80", u"\U00010000", 1},
    {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", 1},
};

const TextCase kIllFormed[] = {
    {"stray continuation", "a\x80z", u"a\ufffdz", 3},
    {"two stray continuations", "\x80\xBF", u"\ufffd\ufffd", 2},
    {"truncated at the end", "a\xE2\x82", u"a\ufffd", 2},
    {"truncated before ASCII", "\xE2\x82z", u"\ufffdz", 2},
    {"truncated pair before a new lead", "\xC3\xC3\xB1", u"\ufffd\u00f1", 2},
    {"four-byte lead cut short", "\xF0\x9F\x98", u"\ufffd", 1},
    {"overlong slash", "\xC0\xAF", u"\ufffd\ufffd", 2},
    {"overlong three-byte form", "\xE0\x80\xAF", u"\ufffd\ufffd\ufffd", 3},
    {"overlong four-byte form", "\xF0\x8F\xBF\xBF", u"\ufffd\ufffd\ufffd\ufffd", 4},
    {"encoded surrogate", "\xED\xA0\x80", u"\ufffd\ufffd\ufffd", 3},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd", 4},
    {"a lead past F4", "\xF5\x80\x80\x80", u"\ufffd\ufffd\ufffd\ufffd", 4},
    {"an overlong lead", "\xC1\xBF", u"\ufffd\ufffd", 2},
    {"lead byte that begins nothing",
     "\xFF"
     "a",
     u"\ufffda", 2},
    // The example the Unicode standard gives for substituting maximal subparts.
    {"the standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     u"a\ufffd\ufffd\ufffdb\ufffdc\ufffd\ufffdd", 10},
};

TEST(Utf8, WellFormedTextDecodesAndRoundTrips) {
  for (const TextCase& c : kWellFormed) {
    EXPECT_TRUE(isValidUtf8(c.utf8)) << c.why;
    EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.why;
    EXPECT_EQ(toUtf8(c.utf16), c.utf8) << c.why;
    EXPECT_EQ(characterCount(c.utf8), c.characters) << c.why;
    EXPECT_EQ(utf16Length(c.utf8), c.utf16.size()) << c.why;
    EXPECT_EQ(codePointsOrBytes(c.utf8).size(), c.characters) << c.why;
  }
}

TEST(Utf8, EachMaximalIllFormedSubpartIsOneReplacementCharacter) {
  for (const TextCase& c : kIllFormed) {
    EXPECT_FALSE(isValidUtf8(c.utf8)) << c.why;
    EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.why;
    EXPECT_EQ(characterCount(c.utf8), c.characters) << c.why;
    EXPECT_EQ(utf16Length(c.utf8), c.utf16.size()) << c.why;
    // Written back, the text is well-formed: nothing ill-formed passes through.
    EXPECT_TRUE(isValidUtf8(toUtf8(toUtf16(c.utf8)))) << c.why;
  }
}

TEST(Utf8, DecodingReportsEachCharactersLength) {
  const std::string text = "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82";
  std::vector<std::size_t> lengths;
  std::vector<bool> wellFormed;
  for (std::size_t at = 0; at < text.size();) {
    const DecodedCharacter character = decodeAt(text, at);
    lengths.push_back(character.length);
    wellFormed.push_back(character.wellFormed);
    at += character.length;
  }
  EXPECT_EQ(lengths, (std::vector<std::size_t>{1, 2, 3, 4, 2}));
  EXPECT_EQ(wellFormed, (std::vector<bool>{true, true, true, true, false}));
}

TEST(Utf8, IllFormedTextIsReadByteForByteWhereEveryByteMustStand) {
  EXPECT_EQ(codePointsOrBytes("A\xC3\xB1"), (std::vector<char32_t>{U'A', 0xF1}));
  EXPECT_EQ(codePointsOrBytes("A\xF1"), (std::vector<char32_t>{U'A', 0xF1}));
  EXPECT_EQ(codePointsOrBytes("\xC3\xB1\xFF"), (std::vector<char32_t>{0xC3, 0xB1, 0xFF}));
}

TEST(Utf8, FirstCharactersNeverCutASequence) {
  const struct {
    std::string text;
    std::size_t count;
    std::string expected;
  } cases[] = {
      {"abc", 2, "ab"},
      {"abc", 5, "abc"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
      {"x\xF0\x9F\x98\x80y", 2, "x\xF0\x9F\x98\x80"},
      {"\xE2\x82z", 1, "\xE2\x82"},
      {"anything", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(firstCharacters(c.text, c.count), c.expected) << c.text;
}

TEST(Utf8, EncodingNeverWritesIllFormedText) {
  const struct {
    const char* why;
    char32_t codePoint;
    std::string expected;
  } cases[] = {
      {"ASCII", U'a', "a"},
      {"two bytes", 0xE9, "\xC3\xA9"},
      {"three bytes", 0x20AC, "\xE2\x82\xAC"},
      {"four bytes", 0x1F600, "\xF0\x9F\x98\x80"},
      {"a surrogate", 0xD83D, "\xEF\xBF\xBD"},
      {"beyond U+10FFFF", 0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string out = "<";
    appendUtf8(c.codePoint, out);
    EXPECT_EQ(out, "<" + c.expected) << c.why;
  }
}

TEST(Utf8, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(toUtf8(u"\xd83d"), "\xEF\xBF\xBD");
  EXPECT_EQ(toUtf8(u"\xde00x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(toUtf8(u"\xd83d\xd83d\xde00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(Utf8, ReusedBuffersHoldOnlyTheLatestText) {
  std::u16string utf16 = u"a much longer earlier text";
  utf8ToUtf16("ok", utf16);
  EXPECT_EQ(utf16, u"ok");
  std::string utf8 = "a much longer earlier text";
  utf16ToUtf8(u"ok", utf8);
  EXPECT_EQ(utf8, "ok");
}

}  // namespace
}  // namespace gt::text
