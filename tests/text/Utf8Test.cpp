// UTF-8 a character at a time: the well-formed forms, every ill-formed one a byte of its own, and
// the escaped bytes that carry bytes that are no character through a text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/Utf8.h"

namespace {

// Checks the utf8 functions by table and by round trip. First reads the character at the front of
// a text and gives its code point and its length in bytes; what Append and AppendEscapedByte write
// is read back through it. EscapedByte then turns an escaped code point into its byte again, and
// IsCombiningMark is tried on both sides of its block edges.
TEST(Utf8First, DecodesWellFormedCharactersAndTakesIllFormedBytesOneByOne) {
  struct Case {
    const char* why;
    std::string text;
    // Empty for an ill-formed byte, which keeps it apart from NUL, a real character with code
    // point 0.
    std::optional<char32_t> codePoint;
    std::size_t length;
  };
  // Overlong forms must not decode: c1 81 would otherwise give 0x41, a second spelling of A. A
  // character cut short has length 1, not 2, so the 82 after e2 is left to be read as a stray byte
  // of its own.
  const Case cases[] = {
      {"ASCII", "ab", U'a', 1},
      {"NUL", std::string(1, '\0'), U'\0', 1},
      {"two bytes", "\xc3\xa9", U'\u00e9', 2},
      {"three bytes", "\xe2\x82\xac!", U'\u20ac', 3},
      {"four bytes", "\xf0\x9f\x8e\xb0", U'\U0001f3b0', 4},
      {"the last code point", "\xf4\x8f\xbf\xbf", U'\U0010ffff', 4},
      {"an escaped byte", "\xed\xb3\xa9", 0xDCE9, 3},
      {"the first escaped byte", "\xed\xb2\x80", 0xDC80, 3},
      {"a stray continuation byte", "\x80", std::nullopt, 1},
      {"a byte that is never UTF-8", "\xff", std::nullopt, 1},
      {"an overlong two-byte form", "\xc1\x81", std::nullopt, 1},
      {"an overlong three-byte form", "\xe0\x80\xaf", std::nullopt, 1},
      {"an overlong four-byte form", "\xf0\x80\x80\xaf", std::nullopt, 1},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", std::nullopt, 1},
      {"a high surrogate", "\xed\xa0\x80", std::nullopt, 1},
      {"a low surrogate that escapes no byte", "\xed\xb2\x7f", std::nullopt, 1},
      {"a low surrogate below the escapes", "\xed\xb0\x80", std::nullopt, 1},
      {"a character cut short", "\xe2\x82", std::nullopt, 1},
      {"a lead byte before ASCII", "\xc3z", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const utf8::Character character = utf8::First(c.text);
    EXPECT_EQ(character.codePoint, c.codePoint);
    EXPECT_EQ(character.length, c.length);
  }
}

TEST(Utf8Append, GivesWhatFirstReadsBack) {
  // The values stand on both sides of each change in encoded length: 7f and 80, 7ff and 800, ffff
  // and 10000.
  for (const char32_t codePoint : {U'\0', U'a', U'\u007f', U'\u0080', U'\u00e9', U'\u07ff',
                                   U'\u0800', U'\u20ac', U'\uffff', U'\U00010000', U'\U0010ffff'}) {
    SCOPED_TRACE(static_cast<std::uint32_t>(codePoint));
    std::string text;
    utf8::Append(codePoint, text);
    const utf8::Character character = utf8::First(text);
    EXPECT_EQ(character.codePoint, codePoint);
    EXPECT_EQ(character.length, text.size());
  }
}

TEST(Utf8EscapedByte, CarriesEveryHighByteAndNothingElse) {
  // The counter is an int because a std::uint8_t would wrap from 0xFF to 0 and the loop would not
  // end. Byte 0xE9 travels as U+DCE9, that is 0xDC00 plus the byte.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    std::string text;
    utf8::AppendEscapedByte(static_cast<std::uint8_t>(byte), text);
    ASSERT_EQ(text.size(), 3U);
    const utf8::Character character = utf8::First(text);
    ASSERT_TRUE(character.codePoint.has_value()) << byte;
    EXPECT_EQ(utf8::EscapedByte(*character.codePoint), byte);
  }
  for (const char32_t codePoint :
       {U'a', U'\u00e9', U'\ud7ff', char32_t{0xDC7F}, char32_t{0xDD00}, U'\ue000', U'\U0001f3b0'}) {
    EXPECT_EQ(utf8::EscapedByte(codePoint), std::nullopt) << static_cast<std::uint32_t>(codePoint);
  }
}

TEST(Utf8IsCombiningMark, KnowsTheCombiningBlocksFromEdgeToEdge) {
  for (const char32_t mark : {0x0300, 0x0301, 0x0327, 0x036F, 0x1AB0, 0x1AFF, 0x1DC0, 0x1DFF,
                              0x20D0, 0x20FF, 0xFE20, 0xFE2F}) {
    EXPECT_TRUE(utf8::IsCombiningMark(mark)) << static_cast<std::uint32_t>(mark);
  }
  // Mostly the neighbours just outside each block, such as 02FF and 0370 around 0300 to 036F. The
  // spacing accents 00B4 and 005E look like marks but are characters of their own.
  for (const char32_t other : {0x02FF, 0x0370, 0x00B4, 0x005E, 0x1AAF, 0x1B00, 0x1DBF, 0x1E00,
                               0x20CF, 0x2100, 0xFE1F, 0xFE30, 0x0065}) {
    EXPECT_FALSE(utf8::IsCombiningMark(other)) << static_cast<std::uint32_t>(other);
  }
}

}  // namespace
