// The PC character set table: every byte's glyph as the PC draws it, the UTF-8 a terminal is
// sent, and the way back from a typed character to its byte.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/Cp437.h"

namespace {

// Checks the mapping between PC bytes and Unicode in both directions against literal glyphs and
// code points. The two helpers collect what AppendUtf8 appends, for one byte or an inclusive
// range, so a long run of the table is compared as one string. The way back is tested through
// FromUnicode, which gives an empty optional where no byte fits. No state passes from one test to
// the next.
std::string Utf8Of(std::uint8_t byte) {
  std::string out;
  cp437::AppendUtf8(byte, out);
  return out;
}

std::string Utf8OfRange(int first, int last) {
  std::string out;
  // The counter is an int because a uint8_t could never exceed a last of 0xFF, and the loop would
  // not end.
  for (int byte = first; byte <= last; ++byte) {
    cp437::AppendUtf8(static_cast<std::uint8_t>(byte), out);
  }
  return out;
}

TEST(Cp437, ControlBytesShowThePcGlyphs) {
  EXPECT_EQ(Utf8Of(0x00), " ");
  EXPECT_EQ(Utf8OfRange(0x01, 0x1F), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
  EXPECT_EQ(Utf8Of(0x7F), "⌂");
}

TEST(Cp437, AsciiIsItself) {
  for (int byte = 0x20; byte < 0x7F; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(Utf8Of(static_cast<std::uint8_t>(byte)), std::string(1, static_cast<char>(byte)));
  }
}

TEST(Cp437, UpperHalf) {
  EXPECT_EQ(Utf8OfRange(0x80, 0xFF),
            "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
            "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
            "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0");
}

TEST(Cp437, CodePointsAndTheirUtf8Lengths) {
  struct Row {
    std::uint8_t byte;
    char32_t codePoint;
    std::size_t utf8Length;
  };
  for (const Row& row :
       {Row{'A', U'A', 1}, Row{0x82, U'\u00E9', 2}, Row{0x9F, U'\u0192', 2},
        Row{0xC9, U'\u2554', 3}, Row{0x01, U'\u263A', 3}, Row{0xFF, U'\u00A0', 2}}) {
    SCOPED_TRACE(static_cast<int>(row.byte));
    EXPECT_EQ(cp437::ToUnicode(row.byte), row.codePoint);
    EXPECT_EQ(Utf8Of(row.byte).size(), row.utf8Length);
  }
}

// Byte 0 is left out because it shows a blank like 0x20, so the set would report that glyph as
// used twice.
TEST(Cp437, EveryByteButNulComesBackFromItsGlyph) {
  std::set<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const char32_t glyph = cp437::ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph used twice";
    if (byte < 0x20 || byte == 0x7F) continue;  // a control code point is a key, not a glyph
    EXPECT_EQ(cp437::FromUnicode(glyph), byte);
  }
}

TEST(Cp437, GlyphsOfControlBytesMapToThoseBytes) {
  EXPECT_EQ(cp437::FromUnicode(U'\u263A'), 0x01);
  EXPECT_EQ(cp437::FromUnicode(U'\u25BC'), 0x1F);
  EXPECT_EQ(cp437::FromUnicode(U'\u2302'), 0x7F);
}

TEST(Cp437, CharactersThePcLacks) {
  // The value 0x110000 lies just past the last Unicode code point, so no character literal can
  // express it.
  for (const char32_t codePoint : {U'\0', U'\x1B', U'\x7F', U'\u0085', U'\u20AC', U'\u00C0',
                                   U'\uFFFD', U'\U0001F600', char32_t{0x110000}}) {
    SCOPED_TRACE(static_cast<unsigned>(codePoint));
    EXPECT_FALSE(cp437::FromUnicode(codePoint).has_value());
  }
}

}  // namespace
