// The line editor driven by key scripts: the line each script gives and what its echo leaves on
// the screen. Lines start at column 10 of row 5 on a screen filled with dots, so an echo that
// writes too much or too little shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPrinting.h"
#include "console/LineEditor.h"

namespace {

constexpr int kStartColumn = 10;
constexpr int kStartRow = 5;

// One key per byte, each with its code.
std::vector<Key> Codes(std::string_view codes) {
  std::vector<Key> keys;
  for (const char code : codes) keys.push_back(Key::Code(static_cast<std::uint8_t>(code)));
  return keys;
}

class LineEditorTest : public ::testing::Test {
 protected:
  LineEditorTest() {
    for (int row = 1; row <= screen_.Rows(); ++row) {
      screen_.MoveCursor(1, row);
      screen_.WriteText(std::string(row == screen_.Rows() ? 79 : 80, '.'));
    }
    screen_.MoveCursor(kStartColumn, kStartRow);
  }

  // Presses the keys in order; the count of presses that ended the line.
  static int Press(LineEditor& editor, const std::vector<Key>& keys) {
    int ended = 0;
    for (const Key key : keys) ended += editor.Press(key) ? 1 : 0;
    return ended;
  }

  // The echo area: from the start column to the end of the row.
  std::string Echoed() const { return screen_.RowText(kStartRow).substr(kStartColumn - 1); }

  ScreenModel screen_;
};

struct EditCase {
  const char* name;
  std::string lastLine;
  std::string keys;  // codes, Enter last
  std::string line;
  std::string echoed;  // what the row shows from the start column on
};

TEST_F(LineEditorTest, KeyScripts) {
  const std::string dots(80, '.');
  auto shown = [&](const std::string& text) {
    return text + dots.substr(0, 80 - (kStartColumn - 1) - text.size());
  };
  const std::vector<EditCase> cases = {
      {"plain text", "", "Ohio\r", "Ohio", shown("Ohio")},
      {"Enter alone gives the empty line", "", "\r", "", shown("")},
      {"Backspace removes the last character", "", "AB\bC\r", "AC", shown("AC")},
      {"Ctrl-S removes the last character", "",
       "AB\x13"
       "C\r",
       "AC", shown("AC")},
      {"Backspace on an empty line does nothing", "", "\b\x13\r", "", shown("")},
      {"Backspace past the start does nothing more", "", "AB\b\b\b\r", "", shown("  ")},
      {"Esc removes the whole line", "", "ABC\x1b\r", "", shown("   ")},
      {"Ctrl-A removes the whole line", "", "ABC\x01XY\r", "XY", shown("XY ")},
      {"other control codes are ignored", "",
       "A\t\x03\x1a\n\x02\x1c"
       "B\r",
       "AB", shown("AB")},
      {"127 and the upper half are characters", "", "\x7f\x80\xff\r", "\x7f\x80\xff",
       shown("\x7f\x80\xff")},
      {"Ctrl-D brings back one character", "HELLO", "\x04\x04\r", "HE", shown("HE")},
      {"Ctrl-D continues from the current length", "HELLO", "J\x04\x04\r", "JEL", shown("JEL")},
      {"Ctrl-F brings back the rest", "HELLO", "\x06\r", "HELLO", shown("HELLO")},
      {"Ctrl-F after typing", "HELLO", "AB\x06\r", "ABLLO", shown("ABLLO")},
      {"Ctrl-D past the end of the last line", "HI", "HIX\x04\x06\r", "HIX", shown("HIX")},
      {"Ctrl-D and Ctrl-F with no last line", "", "\x04\x06\r", "", shown("")},
      {"recall after a correction", "HELLO", "\x06\b\b\x04\r", "HELL", shown("HELL ")},
  };
  for (const EditCase& row : cases) {
    SCOPED_TRACE(row.name);
    ScreenModel saved = screen_;
    LineEditor editor(screen_, ShortText(row.lastLine));
    EXPECT_EQ(Press(editor, Codes(row.keys)), 1);
    EXPECT_EQ(editor.Line(), ShortText(row.line));
    EXPECT_EQ(Echoed(), row.echoed);
    EXPECT_EQ(screen_.CursorColumn(), 1);
    EXPECT_EQ(screen_.CursorRow(), kStartRow + 1);
    screen_ = saved;
  }
}

TEST_F(LineEditorTest, KeysWithoutACodeAreIgnored) {
  LineEditor editor(screen_, "LAST");
  std::vector<Key> keys = {Key::Code('A'), Key::NoCode(), Key::Code('B'), Key::NoCode()};
  EXPECT_EQ(Press(editor, keys), 0);
  EXPECT_EQ(editor.Line(), ShortText("AB"));
  EXPECT_EQ(screen_.CursorColumn(), kStartColumn + 2);
}

// A mark composes with the character typed right before it, on the line and on the screen; a
// composition the PC lacks takes that character off again, and a mark with no character just
// before it is dropped.
TEST_F(LineEditorTest, CombiningMarksComposeWithTheCharacterBefore) {
  constexpr char32_t kAcute = 0x301;
  constexpr char32_t kDiaeresis = 0x308;
  constexpr char32_t kDotBelow = 0x323;
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string line;
  };
  const auto mark = Key::Mark;
  const auto code = Key::Code;
  const std::vector<Case> cases = {
      {"e and the acute are e acute", {code('e'), mark(kAcute)}, "\x82"},
      {"in the middle of a word",
       {code('Q'), code('U'), code('E'), mark(kAcute), code('B')},
       "QU\x90"
       "B"},
      {"u and the diaeresis", {code('u'), mark(kDiaeresis)}, "\x81"},
      {"a composition the PC lacks takes the letter off",
       {code('x'), code('e'), mark(kDotBelow)},
       "x"},
      {"and the marks after it with it",
       {code('x'), code('e'), mark(kDotBelow), mark(kAcute)},
       "x"},
      {"two marks on one letter are a character the PC lacks",
       {code('e'), mark(kAcute), mark(kAcute)},
       ""},
      {"a mark on an empty line", {mark(kAcute)}, ""},
      {"a mark after Backspace belongs to nothing",
       {code('a'), code('e'), code(8), mark(kAcute)},
       "a"},
      {"a mark after a key without a code belongs to nothing",
       {code('e'), Key::NoCode(), mark(kAcute)},
       "e"},
      {"a mark after Ctrl-D's recalled character belongs to nothing", {code(4), mark(kAcute)}, "e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel fresh = screen_;
    LineEditor editor(fresh, "e");
    for (const Key key : c.keys) EXPECT_FALSE(editor.Press(key));
    EXPECT_EQ(editor.Line(), ShortText(c.line));
    EXPECT_EQ(fresh.RowText(kStartRow).substr(kStartColumn - 1, c.line.size()), c.line);
    EXPECT_EQ(fresh.CursorColumn(), kStartColumn + static_cast<int>(c.line.size()));
  }
}

TEST_F(LineEditorTest, AMarkOnAFullLineComposesTheLastCharacterTyped) {
  LineEditor editor(screen_, "");
  Press(editor, Codes(std::string(LineEditor::kMaxCharacters - 1, 'a')));
  Press(editor, {Key::Code('e'), Key::Mark(0x301), Key::Code('x'), Key::Mark(0x301)});
  EXPECT_EQ(editor.Line(), ShortText(std::string(LineEditor::kMaxCharacters - 1, 'a') + "\x82"))
      << "the x did not fit, so the last mark belongs to nothing";
}

TEST_F(LineEditorTest, OnlyEnterEndsTheLine) {
  LineEditor editor(screen_, "");
  for (int code = 0; code < 256; ++code) {
    if (code == 13) continue;
    ASSERT_FALSE(editor.Press(Key::Code(static_cast<std::uint8_t>(code)))) << code;
  }
  EXPECT_TRUE(editor.Press(Key::Code(13)));
}

TEST_F(LineEditorTest, EchoCursorFollowsEachKey) {
  LineEditor editor(screen_, "");
  const std::vector<std::pair<char, int>> steps = {{'A', 11}, {'B', 12},    {'\b', 11}, {'\t', 11},
                                                   {'C', 12}, {'\x1b', 10}, {'\b', 10}};
  for (const auto& [code, column] : steps) {
    SCOPED_TRACE(static_cast<int>(code));
    editor.Press(Key::Code(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(screen_.CursorColumn(), column);
    EXPECT_EQ(screen_.CursorRow(), kStartRow);
  }
}

TEST_F(LineEditorTest, At126CharactersFurtherOnesAreIgnored) {
  LineEditor editor(screen_, "");
  Press(editor, Codes(std::string(130, 'a')));
  EXPECT_EQ(editor.Line(), ShortText(std::string(126, 'a')));
  // 126 characters from column 10 of row 5: row 5 to column 80 (71), then 55 on row 6.
  EXPECT_EQ(screen_.CursorColumn(), 56);
  EXPECT_EQ(screen_.CursorRow(), kStartRow + 1);
  EXPECT_EQ(screen_.At(56, kStartRow + 1).character, '.');

  Press(editor, Codes("\bbc\r"));
  EXPECT_EQ(editor.Line(), ShortText(std::string(125, 'a') + "b"));
}

TEST_F(LineEditorTest, RecallStopsAt126Characters) {
  const std::string last(200, 'z');
  LineEditor editor(screen_, ShortText(last));
  Press(editor, Codes("ab\x06\x04\r"));
  EXPECT_EQ(editor.Line(), ShortText("ab" + std::string(124, 'z')));
}

TEST_F(LineEditorTest, EchoIsInTheCurrentAttribute) {
  screen_.SetAttribute(0x1E);
  LineEditor editor(screen_, "");
  Press(editor, Codes("XY\b"));
  EXPECT_EQ(screen_.At(kStartColumn, kStartRow), (Cell{'X', 0x1E}));
  EXPECT_EQ(screen_.At(kStartColumn + 1, kStartRow), (Cell{' ', 0x1E}));
  EXPECT_EQ(screen_.At(kStartColumn + 2, kStartRow), (Cell{'.', 0x07}));
}

TEST_F(LineEditorTest, BackspaceAfterAWrapStopsAtColumn1) {
  // The echo goes back through the screen like any text, so column 1 is as far as it reaches:
  // the character left at the end of the row above stays on the screen.
  screen_.MoveCursor(80, kStartRow);
  LineEditor editor(screen_, "");
  Press(editor, Codes("AB"));
  EXPECT_EQ(screen_.CursorColumn(), 2);
  EXPECT_EQ(screen_.CursorRow(), kStartRow + 1);
  Press(editor, Codes("\b\b"));
  EXPECT_TRUE(editor.Line().Empty());
  EXPECT_EQ(screen_.At(80, kStartRow).character, 'A');
  EXPECT_EQ(screen_.At(1, kStartRow + 1).character, ' ');
  EXPECT_EQ(screen_.At(2, kStartRow + 1).character, '.');
  EXPECT_EQ(screen_.CursorColumn(), 1);
  EXPECT_EQ(screen_.CursorRow(), kStartRow + 1);
}

TEST_F(LineEditorTest, EnterOnTheLastRowScrolls) {
  screen_.MoveCursor(1, screen_.Rows());
  LineEditor editor(screen_, "");
  Press(editor, Codes("Q\r"));
  EXPECT_EQ(screen_.At(1, screen_.Rows() - 1).character, 'Q');
  EXPECT_EQ(screen_.RowText(screen_.Rows()), std::string(80, ' '));
  EXPECT_EQ(screen_.CursorColumn(), 1);
  EXPECT_EQ(screen_.CursorRow(), screen_.Rows());
}

}  // namespace
