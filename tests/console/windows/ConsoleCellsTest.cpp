// The screen model's cells as console cells, and typed UTF-16 characters back to PC bytes.
#include <gtest/gtest.h>

#include "console/Cp437.h"
#include "console/windows/ConsoleCells.h"

namespace {

struct AttributeCase {
  TextAttribute pc;
  WORD console;
  const char* why;
};

// Both bytes hold the foreground in the low four bits and the background above it. Only bit 7
// differs, blink on the PC and background intensity on the console, so it is masked off: 0xFF
// becomes 0x7F and 0x80 becomes 0.
TEST(ConsoleAttribute, KeepsColoursAndDropsBlink) {
  const AttributeCase cases[] = {
      {0x07, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE, "light grey on black"},
      {0x0E, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY, "yellow on black"},
      {0x0B, FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY, "light cyan on black"},
      {0x0F, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY, "white"},
      {0x70, BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE, "black on light grey"},
      {0x14, BACKGROUND_BLUE | FOREGROUND_RED, "red on blue: the PC's colour order is the same"},
      {0x80, 0, "blinking black on black: blink would be background intensity"},
      {0xFF, 0x7F, "every bit but blink kept"},
  };
  for (const auto& [pc, console, why] : cases) {
    SCOPED_TRACE(why);
    EXPECT_EQ(ConsoleAttribute(pc), console);
  }
}

TEST(ConsoleCharacter, EveryByteShowsItsPcGlyphAndTypingItGivesTheByteBack) {
  // The counter is an int because an eight-bit one would wrap at 255 and never end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const WCHAR character = ConsoleCharacter(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(static_cast<char32_t>(character), cp437::ToUnicode(static_cast<std::uint8_t>(byte)));
    // Typed, the glyph of a control byte is no character (it would act as a control key), and
    // the blank that stands for NUL is a blank.
    const auto typed = Cp437ByteOf(character);
    // Byte 0 shows the same blank as 0x20, so the way back cannot tell them apart and gives 0x20.
    if (byte == 0) {
      EXPECT_EQ(typed, std::optional<std::uint8_t>(' '));
    } else if (byte < 0x20) {
      // Bytes 1 to 31 have glyphs to show but none that can be typed, so here the round trip is
      // one-way.
      EXPECT_EQ(typed, std::nullopt);
    } else {
      EXPECT_EQ(typed, std::optional<std::uint8_t>(byte));
    }
  }
}

// A WCHAR has 16 bits, so a character beyond the basic plane arrives as two surrogates; each half
// is refused by itself.
TEST(Cp437ByteOf, CharactersThePcLacksAreNotTyped) {
  const struct {
    WCHAR character;
    const char* why;
  } cases[] = {
      {L'\r', "control characters are keys, not characters"},
      {0x1B, "Esc"},
      {0x20AC, "the euro sign is not in the PC set"},
      {0xD83D, "a surrogate half of a character beyond the plane"},
      {0xDE00, "the other half"},
  };
  for (const auto& [character, why] : cases) {
    SCOPED_TRACE(why);
    EXPECT_EQ(Cp437ByteOf(character), std::nullopt);
  }
  // Two characters the set does have, so that refusing everything would not pass.
  EXPECT_EQ(Cp437ByteOf(L'\u00E9'), std::optional<std::uint8_t>(0x82)) << "e acute";
  EXPECT_EQ(Cp437ByteOf(L'\u2554'), std::optional<std::uint8_t>(0xC9)) << "a box corner";
}

// Both halves of the cell are converted: 0xC9 becomes the box corner U+2554, and 0x8E loses its
// blink bit to become 0x0E, yellow on black.
TEST(ConsoleCell, CarriesTheGlyphAndTheAttribute) {
  const CHAR_INFO info = ConsoleCell(Cell{0xC9, 0x8E});
  EXPECT_EQ(info.Char.UnicodeChar, 0x2554);
  EXPECT_EQ(info.Attributes, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY);
}

}  // namespace
