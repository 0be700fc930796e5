#include "extract/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace gt {
namespace {

struct EncodingCase {
  const char* why;
  std::string utf8;
  std::u16string utf16;
};

TEST(TextEncoding, WellFormedTextRoundTrips) {
  const EncodingCase cases[] = {
      {"empty", "", u""},
      {"ASCII with controls", "a\tb\r\n\x01", u"a\tb\r\n\x01"},
      {"two bytes", "A\xC3\xB1o", u"A\u00f1o"},
      {"three bytes", "\xE2\x82\xAC 5", u"\u20ac 5"},
      {"last BMP unit", "\xEF\xBF\xBF", u"\uffff"},
      {"four bytes, one pair", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const EncodingCase& c : cases) {
    EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.why;
    EXPECT_EQ(toUtf8(c.utf16), c.utf8) << c.why;
  }
}

TEST(TextEncoding, MalformedUtf8BecomesOneReplacementPerByte) {
  const EncodingCase cases[] = {
      {"stray continuation", "a\x80z", u"a\ufffdz"},
      {"truncated at the end", "a\xE2\x82", u"a\ufffd\ufffd"},
      {"overlong slash", "\xC0\xAF", u"\ufffd\ufffd"},
      {"encoded surrogate", "\xED\xA0\x80", u"\ufffd\ufffd\ufffd"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
      {"invalid lead byte",
       "\xFF"
       "a",
       u"\ufffda"},
  };
  for (const EncodingCase& c : cases) {
    EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.why;
  }
}

TEST(TextEncoding, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(toUtf8(u"\xd83d"), "\xEF\xBF\xBD");
  EXPECT_EQ(toUtf8(u"\xde00x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(toUtf8(u"\xd83d\xd83d\xde00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(TextEncoding, ReusedBuffersHoldOnlyTheLatestText) {
  std::u16string utf16 = u"a much longer earlier text";
  utf8ToUtf16("ok", utf16);
  EXPECT_EQ(utf16, u"ok");
  std::string utf8 = "a much longer earlier text";
  utf16ToUtf8(u"ok", utf8);
  EXPECT_EQ(utf8, "ok");
}

}  // namespace
}  // namespace gt
