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

// Exactly fills the line input: accepted as it is, and refused as kTooLong with one more x.
const std::string kLongest(LineEditor::kMaxCharacters, 'x');

// What the form's line input holds after the user types `bytes` and Enter.
ShortText TypedAtTheForm(const std::string& bytes) {
  ScriptedConsole console;
  // ReadLine takes no console argument, so the scripted one has to be bound before the call.
  BindConsole(&console);
  // The carriage return is the Enter that ends the line; it is not part of the text returned.
  console.AddBytes(bytes + "\r");
  ShortText line = ReadLine();
  // Unbinds before the local console is destroyed at return, so that no pointer to it stays bound
  // for later tests.
  BindConsole(nullptr);
  return line;
}

// Each row is checked three ways: against the PC bytes written out here, against what the line
// input itself makes of the same UTF-8, and back through ShownText to the original text.
TEST(TypedText, GivesWhatTypingTheSameCharactersGives) {
  struct Case {
    const char* why;
    std::string utf8;
    std::string pcBytes;
  };
  // The escapes are UTF-8 on the left and PC bytes on the right, so the five bytes of the box
  // corner and alpha become two. The house glyph gives PC byte 0x7f, although a 0x7f in the input
  // is DEL and refused in the tests below.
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
    // ASSERT rather than EXPECT: std::get on the wrong alternative would throw. A failure here
    // ends the test, so the rows after it are not tried.
    ASSERT_TRUE(std::holds_alternative<ShortText>(typed));
    EXPECT_EQ(std::get<ShortText>(typed), ShortText(c.pcBytes));
    EXPECT_EQ(std::get<ShortText>(typed), TypedAtTheForm(c.utf8));
    EXPECT_EQ(ShownText(std::get<ShortText>(typed)), c.utf8);
    // Both functions must agree: text that TypedText accepts has no character to name.
    EXPECT_EQ(UntypedCharacter(c.utf8), std::nullopt);
  }
}

// Decomposed letters (a base and its combining mark, as macOS names and some input methods give
// them) and the canonical singletons are the PC byte of their NFC form, as typed at the form.
TEST(TypedText, ComposesDecomposedLettersAsTheFormDoes) {
  struct Case {
    const char* why;
    std::string utf8;
    std::string pcBytes;
  };
  // CC 81 is U+0301 and CD 81 is U+0341, two marks that both give 0x82 after an e. Some literals
  // are split because a hex escape takes in every hex digit that follows: the B of BEC would
  // otherwise become part of \x81.
  const Case cases[] = {
      {"e and the combining acute", "caf\x65\xcc\x81", "caf\x82"},
      {"the acute tone mark", "caf\x65\xcd\x81", "caf\x82"},
      {"a capital",
       "QU\x45\xcc\x81"
       "BEC",
       "QU\x90"
       "BEC"},
      {"u and the diaeresis", "Zu\xcc\x88rich", "Z\x81rich"},
      {"n and the tilde",
       "Espan\xcc\x83"
       "a",
       "Espa\xa4"
       "a"},
      {"A and the ring",
       "A\xcc\x8a"
       "LAND",
       "\x8f"
       "LAND"},
      {"ANGSTROM SIGN",
       "\xe2\x84\xab"
       "LAND",
       "\x8f"
       "LAND"},
      {"OHM SIGN", "\xe2\x84\xa6", "\xea"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto typed = TypedText(c.utf8);
    ASSERT_TRUE(std::holds_alternative<ShortText>(typed));
    EXPECT_EQ(std::get<ShortText>(typed), ShortText(c.pcBytes));
    // ShownText is not compared here, since it gives the composed letter: 0x81 comes back as one
    // ü, not as the u and mark that went in.
    EXPECT_EQ(std::get<ShortText>(typed), TypedAtTheForm(c.utf8));
  }
}

// The refusal names the first character that stands in the way as the user wrote it; only a
// control character and bytes that are not text are escaped.
TEST(UntypedCharacter, NamesTheCharacterInTheUsersOwnLetters) {
  struct Case {
    const char* why;
    std::string utf8;
    std::string named;
  };
  const std::string kNotPc = " is not a character of the PC character set";
  const std::string kControl = " is a control character";
  const std::string kNotText = " is not a character in the locale's character set";
  const Case cases[] = {
      {"the euro sign", "\xe2\x82\xacuro", "\"\xe2\x82\xac\"" + kNotPc},
      {"a Polish letter",
       "\xc5\x81"
       "odz",
       "\"\xc5\x81\"" + kNotPc},
      {"a Greek letter the PC lacks, after one it has", "\xce\xb1\xce\xb8\xce\xae\xce\xbd\xce\xb1",
       "\"\xce\xb8\"" + kNotPc},
      {"Cyrillic", "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0", "\"\xd0\x9c\"" + kNotPc},
      {"Chinese", "\xe5\x8c\x97\xe4\xba\xac", "\"\xe5\x8c\x97\"" + kNotPc},
      {"an emoji", "OHIO\xf0\x9f\x8e\xb0", "\"\xf0\x9f\x8e\xb0\"" + kNotPc},
      {"a letter with a mark the PC has no composition for, named with it", "Ve\xcc\xa3t",
       "\"e\xcc\xa3\"" + kNotPc},
      {"a letter with two marks", "e\xcc\x81\xcc\x81", "\"e\xcc\x81\xcc\x81\"" + kNotPc},
      {"a mark alone",
       "\xcc\x81"
       "a",
       "\"\xcc\x81\"" + kNotPc},
      {"the smiley, a control byte's glyph", "\xe2\x98\xba", "\"\xe2\x98\xba\"" + kNotPc},
      {"a tab", "NEW\tYORK", std::string(R"("\x09")") + kControl},
      {"Esc", "\x1b[2J", std::string(R"("\x1b")") + kControl},
      {"DEL", "OHIO\x7f", std::string(R"("\x7f")") + kControl},
      {"an 8-bit control",
       "\xc2\x9b"
       "1m",
       std::string(R"("\u009b")") + kControl},
      {"a byte that is never UTF-8", "OH\xffIO", std::string(R"("\xff")") + kNotText},
      {"a cut character", "OHIO\xc3", std::string(R"("\xc3")") + kNotText},
      {"an escaped byte the locale's set lacks", "OH\xed\xb3\xa9IO",
       std::string(R"("\xe9")") + kNotText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(UntypedCharacter(c.utf8), c.named);
    const auto typed = TypedText(c.utf8);
    ASSERT_TRUE(std::holds_alternative<UntypedText>(typed));
    // The three kinds of message share one verdict; only UntypedCharacter tells them apart.
    EXPECT_EQ(std::get<UntypedText>(typed), UntypedText::kNotPrintable);
  }
}

TEST(TypedText, RefusesWhatTypingWouldDropOrChange) {
  struct Case {
    const char* why;
    std::string utf8;
    UntypedText verdict;
  };
  // C1 81 would decode to 0x41, the letter A, but two bytes for an ASCII character are not valid
  // UTF-8. The last row fixes which verdict wins: the tab comes after 300 characters, yet the
  // answer is kNotPrintable, so the whole text has to be examined before its length decides.
  // kTooLong means that the text is acceptable apart from its length.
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
