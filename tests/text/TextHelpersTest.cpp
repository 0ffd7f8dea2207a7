// The text helpers as tables of inputs and the texts they must give, with the cuts at 250
// characters, the blank that is code 32 only, and the counts and codes out of range.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "text/TextHelpers.h"

namespace {

// Runs each helper over a table of named cases, wrapping the input in a ShortText where the helper
// takes text and comparing the result's Str() with the expected string. Cases that need only an
// input and an expected text share this struct; tests with a count or a code define their own. The
// texts are std::string so that zero bytes inside them survive, and each case name is traced so
// that a failure tells which row broke.
struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

std::string Chars(std::size_t count, char character) {
  // Not braces: they would make a two-character string of the count and the character.
  return std::string(count, character);  // NOLINT(modernize-return-braced-init-list)
}

// Only a to z change. The characters next to the alphabet, the backquote and the brace, catch a
// range that is one too wide, and bytes above 127 must pass through as they are.
TEST(UpperText, ChangesPlainLettersOnlyAndCutsAt250) {
  const TextCase cases[] = {
      {"empty", "", ""},
      {"lower to upper", "new york", "NEW YORK"},
      {"edges of the alphabet", "azAZ", "AZAZ"},
      {"neighbours of a and z", "`{@[", "`{@["},
      {"digits and signs", "+05 x?", "+05 X?"},
      {"PC letters untouched", "\x84\x81\xa4", "\x84\x81\xa4"},
      {"tab kept", "\ta\t", "\tA\t"},
      {"250 kept whole", Chars(250, 'a'), Chars(250, 'A')},
      {"255 cut to 250", Chars(255, 'b'), Chars(250, 'B')},
      {"cut before upper-casing", Chars(250, 'x') + "yyyyy", Chars(250, 'X')},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UpperText(ShortText(c.input)).Str(), c.expected);
  }
}

// The two arguments are limited independently. A count above 250 becomes 250, and since it is
// unsigned, -1 arrives as 65535 and also gives 250 characters. A code outside 0 to 255 gives
// question marks but keeps the count, so 3 and 256 give three of them.
TEST(RepeatChar, LimitsTheCountAndReplacesCodesOutOfRange) {
  struct Case {
    const char* name;
    std::uint16_t count;
    std::int16_t code;
    std::string expected;
  };
  const Case cases[] = {
      {"69 blanks", 69, 32, Chars(69, ' ')},
      {"none", 0, 32, ""},
      {"one", 1, 65, "A"},
      {"250 kept", 250, 32, Chars(250, ' ')},
      {"251 limited", 251, 32, Chars(250, ' ')},
      {"300 limited", 300, 32, Chars(250, ' ')},
      {"largest count", 65535, 42, Chars(250, '*')},
      {"a count of -1 seen unsigned", static_cast<std::uint16_t>(-1), 32, Chars(250, ' ')},
      {"code 0", 2, 0, std::string(2, '\0')},
      {"code 255", 2, 255, "\xff\xff"},
      {"code 256", 3, 256, "???"},
      {"code 400", 3, 400, "???"},
      {"code -1", 3, -1, "???"},
      {"code most negative", 1, -32768, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RepeatChar(c.count, c.code).Str(), c.expected);
  }
}

// Trimming stops at the first character from the end that is not code 32, so a tab or a zero byte
// also shields the blanks before it.
TEST(TrimTrailing, RemovesTrailingBlanksOnly) {
  const TextCase cases[] = {
      {"empty", "", ""},
      {"blanks only", "    ", ""},
      {"one trailing", "ab ", "ab"},
      {"leading and inner kept", "  a  b  ", "  a  b"},
      {"tab is not a blank", "ab\t", "ab\t"},
      {"blank before a tab kept", "ab \t", "ab \t"},
      {"zero byte is not a blank", std::string("ab\0", 3), std::string("ab\0", 3)},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrimTrailing(ShortText(c.input)).Str(), c.expected);
  }
}

// The mirror of TrimTrailing: blanks go only up to the first other character. A full text of 255
// blanks must run out cleanly to an empty one.
TEST(TrimLeading, RemovesLeadingBlanksOnly) {
  const TextCase cases[] = {
      {"empty", "", ""},
      {"blanks only", "    ", ""},
      {"one leading", " ab", "ab"},
      {"inner and trailing kept", "  a  b  ", "a  b  "},
      {"tab is not a blank", "\tab", "\tab"},
      {"blank after a tab kept", "\t ab", "\t ab"},
      {"255 blanks", Chars(255, ' '), ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrimLeading(ShortText(c.input)).Str(), c.expected);
  }
}

// The count is signed: zero and below give an empty text, and a count beyond the length gives the
// whole text. Unlike UpperText there is no cut at 250, so all 255 characters can come back.
TEST(LeftText, GivesTheFirstCharactersOrNothing) {
  struct Case {
    const char* name;
    std::string input;
    std::int16_t count;
    std::string expected;
  };
  const Case cases[] = {
      {"first of a longer text", "YES", 1, "Y"},
      {"whole one-character text", "N", 1, "N"},
      {"empty text", "", 1, ""},
      {"count 0", "YES", 0, ""},
      {"count -1", "YES", -1, ""},
      {"most negative count", "YES", -32768, ""},
      {"count equal to length", "YES", 3, "YES"},
      {"count beyond length", "YES", 200, "YES"},
      {"largest count", Chars(255, 'q'), 32767, Chars(255, 'q')},
      {"part of a long text", Chars(255, 'q'), 254, Chars(254, 'q')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LeftText(ShortText(c.input), c.count).Str(), c.expected);
  }
}

// In the long case the cut to 250 drops the five z, leaving 240 letters and 10 blanks, which the
// trim then removes. Trimming before the cut would find a z at the end and leave those 10 blanks
// in the result.
TEST(Normalise, UpperCasesAndTrimsBothEndsButNotTheMiddle) {
  const TextCase cases[] = {
      {"typed answer", "  new  york ", "NEW  YORK"},
      {"already clean", "OHIO", "OHIO"},
      {"blanks only", "      ", ""},
      {"empty", "", ""},
      {"number with blanks", " 49 ", "49"},
      {"tabs stay", "\t yes \t", "\t YES \t"},
      // UpperText cuts first, so blanks that only the cut makes trailing go too.
      {"long text cut then trimmed", Chars(240, 'a') + Chars(10, ' ') + "zzzzz", Chars(240, 'A')},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Normalise(ShortText(c.input)).Str(), c.expected);
  }
}

}  // namespace
