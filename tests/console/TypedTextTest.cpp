// Text taken as typed into the line input: what typing the same characters gives, and every kind
// of text that typing could not give exactly, which is refused instead of being changed.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "TestPrinting.h"
#include "console/Console.h"
#include "console/LineEditor.h"
#include "console/TypedText.h"
#include "support/ScriptedConsole.h"

namespace {

// Exactly as long as the line input allows: accepted as it stands below, and refused as too long
// with one more x.
const std::string kLongest(LineEditor::kMaxCharacters, 'x');

// What the form's line input holds after the user types `bytes` and Enter.
ShortText TypedAtTheForm(const std::string& bytes) {
  // ReadLine takes no console and reads from the one bound, so binding comes first. The console is
  // local to this function, so it is unbound again before returning; otherwise the binding would
  // point at a dead object.
  ScriptedConsole console;
  BindConsole(&console);
  // The carriage return is Enter, which ends the line; even the empty text needs it.
  console.AddBytes(bytes + "\r");
  ShortText line = ReadLine();
  BindConsole(nullptr);
  return line;
}

// Each row is checked three ways: against the expected PC bytes, against what the line input
// itself yields for the same bytes, and back through ShownText to the original UTF-8.
TEST(TypedText, GivesWhatTypingTheSameCharactersGives) {
  struct Case {
    const char* why;
    std::string utf8;
    // One byte per character in the PC's set, so the two UTF-8 bytes of ü become the single byte
    // 0x81.
    std::string pcBytes;
  };
  const Case cases[] = {
      {"plain ASCII, blanks kept", "  new york ", "  new york "},
      {"nothing at all", "", ""},
      {"an accented letter is its PC byte", "M\xc3\xbcnchen", "M\x81nchen"},
      {"box drawing and Greek", "\xe2\x95\x94\xce\xb1", "\xc9\xe0"},
      {"the house glyph is the PC's 127", "\xe2\x8c\x82", "\x7f"},
      {"as many characters as the line takes", kLongest, kLongest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto typed = TypedText(c.utf8);
    // Asserted, not expected, because std::get on the other alternative would throw.
    ASSERT_TRUE(std::holds_alternative<ShortText>(typed));
    EXPECT_EQ(std::get<ShortText>(typed), ShortText(c.pcBytes));
    // Ties TypedText to the real line input, so a change to only one of them fails here.
    EXPECT_EQ(std::get<ShortText>(typed), TypedAtTheForm(c.utf8));
    EXPECT_EQ(ShownText(std::get<ShortText>(typed)), c.utf8);
  }
}

TEST(TypedText, RefusesWhatTypingWouldDropOrChange) {
  struct Case {
    const char* why;
    std::string utf8;
    UntypedText verdict;
  };
  // The last row is both too long and unprintable, and expects kNotPrintable: characters past the
  // limit are still examined, and a bad one outweighs the length.
  const Case cases[] = {
      {"a tab, which the line input ignores", "NEW\tYORK", UntypedText::kNotPrintable},
      {"a line feed, which would split a file's line", "NEW\nYORK", UntypedText::kNotPrintable},
      {"a carriage return, which is Enter", "NEW\rYORK", UntypedText::kNotPrintable},
      {"DEL, which is Backspace", "OHIO\x7f", UntypedText::kNotPrintable},
      {"Esc, which clears the line", "\x1bOHIO", UntypedText::kNotPrintable},
      {"an arrow key's sequence", "OH\x1b[DIO", UntypedText::kNotPrintable},
      {"Ctrl-F, which recalls a line", "\x06", UntypedText::kNotPrintable},
      {"a character the PC lacks", "10\xe2\x82\xac", UntypedText::kNotPrintable},
      {"the smiley glyph, which is the control byte 1", "\xe2\x98\xba", UntypedText::kNotPrintable},
      {"a lone continuation byte", "OH\x80IO", UntypedText::kNotPrintable},
      {"a cut character", "OHIO\xc3", UntypedText::kNotPrintable},
      {"an overlong form", "\xc1\x81", UntypedText::kNotPrintable},
      {"one character more than the line takes", kLongest + "x", UntypedText::kTooLong},
      {"far more, with a control character beyond the line's end", std::string(300, 'x') + "\t",
       UntypedText::kNotPrintable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto typed = TypedText(c.utf8);
    ASSERT_TRUE(std::holds_alternative<UntypedText>(typed));
    EXPECT_EQ(std::get<UntypedText>(typed), c.verdict);
  }
}

}  // namespace
