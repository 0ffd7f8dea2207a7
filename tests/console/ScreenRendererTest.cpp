// The screen renderer's output: the exact bytes of a first paint and of small changes (a typed
// character is the character alone), the colour mapping, the cursor after the last column, the
// sequences on a terminal without background colour erase and on one without colours, and a long
// random run of screen changes replayed on a fake terminal of each kind that must end up showing
// the model after every frame, and blank in its own colours after the closing clear.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "FakeTerminal.h"
#include "console/AnsiSequences.h"
#include "console/ScreenRenderer.h"
#include "console/WindowSizeNotice.h"

namespace {

const std::string kGreySgr = "\x1b[0;37;40m";

std::string Cup(int column, int row) {
  return ansi::CursorPosition(column, row);
}

// A blank screen is erased in its colours rather than sent blank by blank.
std::string FullPaintOfBlankScreen(int cursorColumn, int cursorRow) {
  return std::string(ansi::kSgrReset) + kGreySgr + std::string(ansi::kEraseDisplay) +
         Cup(cursorColumn, cursorRow);
}

class ScreenRendererTest : public ::testing::Test {
 protected:
  // A first paint, then the cursor where a line of input would begin.
  void PaintAndPlaceCursor() {
    screen_.MoveCursor(10, 5);
    (void)renderer_.Render(screen_);
  }

  ScreenModel screen_{23};
  ScreenRenderer renderer_;
};

TEST_F(ScreenRendererTest, FirstPaintResetsErasesAndPaintsEveryCell) {
  screen_.MoveCursor(7, 3);
  EXPECT_EQ(renderer_.Render(screen_), FullPaintOfBlankScreen(7, 3));
}

TEST_F(ScreenRendererTest, NothingChangedSendsNothing) {
  PaintAndPlaceCursor();
  EXPECT_EQ(renderer_.Render(screen_), "");
  screen_.MoveCursor(10, 5);
  screen_.WriteText("\a");
  EXPECT_EQ(renderer_.Render(screen_), "");
}

TEST_F(ScreenRendererTest, ATypedCharacterIsTheCharacterAlone) {
  PaintAndPlaceCursor();
  std::size_t bytes = 0;
  const std::string answer = "NEW HAMPSHIRE 7";
  for (const char typed : answer) {
    screen_.WriteText(std::string(1, typed));
    const std::string frame = renderer_.Render(screen_);
    EXPECT_EQ(frame, std::string(1, typed));
    bytes += frame.size();
  }
  EXPECT_EQ(bytes, answer.size());
}

TEST_F(ScreenRendererTest, OnlyAFrameWithACupCountsAsAJump) {
  PaintAndPlaceCursor();
  EXPECT_TRUE(renderer_.Jumped());
  screen_.WriteText("ab");
  (void)renderer_.Render(screen_);
  EXPECT_FALSE(renderer_.Jumped());
  screen_.MoveCursor(1, 1);
  (void)renderer_.Render(screen_);
  EXPECT_TRUE(renderer_.Jumped());
}

TEST_F(ScreenRendererTest, CursorMoveAloneIsOneCup) {
  PaintAndPlaceCursor();
  screen_.MoveCursor(40, 20);
  EXPECT_EQ(renderer_.Render(screen_), Cup(40, 20));
}

TEST_F(ScreenRendererTest, CupOnlyBeforeACellNotNextToTheLastOne) {
  PaintAndPlaceCursor();
  screen_.MoveCursor(3, 2);
  screen_.WriteText("ab");
  screen_.MoveCursor(30, 2);
  screen_.WriteText("c");
  screen_.MoveCursor(1, 4);
  screen_.WriteText("d");
  screen_.MoveCursor(70, 4);
  screen_.WriteText("e");
  EXPECT_EQ(renderer_.Render(screen_),
            Cup(3, 2) + "ab" + Cup(30, 2) + "c" + Cup(1, 4) + "d" + Cup(70, 4) + "e");
}

TEST_F(ScreenRendererTest, AShortStepRightSendsTheCellsBetweenAgain) {
  PaintAndPlaceCursor();
  screen_.MoveCursor(3, 2);
  screen_.WriteText("ab");
  screen_.MoveCursor(9, 2);
  screen_.WriteText("c");
  screen_.MoveCursor(10, 5);
  EXPECT_EQ(renderer_.Render(screen_), Cup(3, 2) + "ab    c" + Cup(10, 5));

  // A typed blank over a blank changes no cell, but the cursor moves on.
  screen_.WriteText(" ");
  EXPECT_EQ(renderer_.Render(screen_), " ");
}

TEST_F(ScreenRendererTest, NoStepOverCellsInOtherColoursOrLongerThanACup) {
  screen_.SetAttribute(0x70);
  screen_.MoveCursor(5, 2);
  screen_.WriteText("  ");
  screen_.MoveCursor(5, 3);
  screen_.WriteText("\xc9\xcd\xbb");
  screen_.SetAttribute(0x07);
  screen_.MoveCursor(1, 1);
  (void)renderer_.Render(screen_);

  screen_.MoveCursor(4, 2);
  screen_.WriteText("x");
  screen_.MoveCursor(7, 2);
  screen_.WriteText("y");
  screen_.MoveCursor(4, 3);
  screen_.WriteText("u");
  screen_.MoveCursor(8, 3);
  screen_.WriteText("v");
  EXPECT_EQ(renderer_.Render(screen_),
            Cup(4, 2) + "x" + Cup(7, 2) + "y" + Cup(4, 3) + "u" + Cup(8, 3) + "v");
}

TEST_F(ScreenRendererTest, SgrOnlyWhereTheAttributeDiffersFromTheLastSent) {
  PaintAndPlaceCursor();
  screen_.SetAttribute(0x0E);
  screen_.WriteText("ab");
  EXPECT_EQ(renderer_.Render(screen_), "\x1b[0;93;40mab");
  screen_.WriteText("c");
  EXPECT_EQ(renderer_.Render(screen_), "c");
  screen_.SetAttribute(0x07);
  screen_.WriteText("d");
  EXPECT_EQ(renderer_.Render(screen_), kGreySgr + "d");
}

TEST_F(ScreenRendererTest, AnAttributeChangeAloneRepaintsTheCell) {
  PaintAndPlaceCursor();
  screen_.SetAttribute(0x70);
  screen_.WriteText(" ");
  EXPECT_EQ(renderer_.Render(screen_), "\x1b[0;30;47m ");
}

TEST(GraphicRendition, MapsThePcPaletteToAnsi) {
  struct Row {
    TextAttribute attribute;
    const char* sequence;
  };
  for (const Row& row : {
           Row{0x07, "\x1b[0;37;40m"},    // light grey on black
           Row{0x0E, "\x1b[0;93;40m"},    // yellow: bright brown
           Row{0x70, "\x1b[0;30;47m"},    // black on light grey
           Row{0x0B, "\x1b[0;96;40m"},    // light cyan
           Row{0x0F, "\x1b[0;97;40m"},    // white
           Row{0x06, "\x1b[0;33;40m"},    // brown
           Row{0x14, "\x1b[0;31;44m"},    // red on blue
           Row{0x6A, "\x1b[0;92;43m"},    // light green on brown
           Row{0x35, "\x1b[0;35;46m"},    // magenta on cyan
           Row{0x08, "\x1b[0;90;40m"},    // dark grey
           Row{0x80, "\x1b[0;5;30;40m"},  // blinking black on black
           Row{0xFF, "\x1b[0;5;97;47m"},  // blinking white on light grey
       }) {
    SCOPED_TRACE(int{row.attribute});
    EXPECT_EQ(ansi::GraphicRendition(row.attribute), row.sequence);
  }
}

TEST_F(ScreenRendererTest, CharactersGoOutAsUtf8OfThePcGlyphs) {
  PaintAndPlaceCursor();
  screen_.MoveCursor(1, 1);
  screen_.WriteText(std::string{'\xc9', '\x01', '\0', '\x7f', '\xdb'});
  EXPECT_EQ(renderer_.Render(screen_), Cup(1, 1) + "╔☺ ⌂█");
}

// A terminal in another character set is sent each glyph in its own bytes, or its stand-in:
// here as a Latin-1 terminal, which has é as E9 and no box drawing.
TEST(ScreenRendererInTheTerminalsCharacterSet, SendsEachGlyphAsTheTableSays) {
  cp437::TerminalGlyphs latin1 = cp437::Utf8Glyphs();
  latin1[0x82] = "\xe9";
  latin1[0xc9] = "?";
  ScreenModel screen(23);
  ScreenRenderer renderer(TerminalTraits{}, latin1);
  screen.MoveCursor(10, 5);
  (void)renderer.Render(screen);
  for (const char typed : std::string("caf\x82")) {
    screen.WriteText(std::string(1, typed));
    EXPECT_EQ(renderer.Render(screen), typed == '\x82' ? "\xe9" : std::string(1, typed));
  }
  screen.MoveCursor(1, 1);
  screen.WriteText("\xc9\x82");
  EXPECT_EQ(renderer.Render(screen), Cup(1, 1) + "?\xe9");
  // A blank stepped over between two changes is sent again as itself.
  screen.MoveCursor(10, 7);
  screen.WriteText("\x82");
  screen.MoveCursor(12, 7);
  screen.WriteText("\x82");
  EXPECT_EQ(renderer.Render(screen), Cup(10, 7) + "\xe9 \xe9");
}

TEST_F(ScreenRendererTest, TheCursorIsUnknownAfterTheLastColumn) {
  PaintAndPlaceCursor();
  screen_.MoveCursor(79, 3);
  screen_.WriteText("XYZ");
  EXPECT_EQ(renderer_.Render(screen_), Cup(79, 3) + "XY" + Cup(1, 4) + "Z");

  screen_.MoveCursor(80, 6);
  screen_.WriteText("Q");
  screen_.MoveCursor(80, 6);
  EXPECT_EQ(renderer_.Render(screen_), Cup(80, 6) + "Q" + Cup(80, 6));
}

TEST_F(ScreenRendererTest, InvalidatePaintsEverythingAgain) {
  screen_.MoveCursor(10, 5);
  const std::string first = renderer_.Render(screen_);
  renderer_.Invalidate();
  EXPECT_EQ(renderer_.Render(screen_), first);
  renderer_.Invalidate();
  renderer_.Invalidate();
  EXPECT_EQ(renderer_.Render(screen_), first);
  EXPECT_EQ(renderer_.Render(screen_), "");
}

TEST_F(ScreenRendererTest, TheNoticeClearsInDefaultColoursAndTheNextFrameIsAFullPaint) {
  PaintAndPlaceCursor();
  EXPECT_EQ(renderer_.RenderNotice(FitToWindow(kSmallWindowNotice, 20, 2)),
            "\x1b[0m\x1b[2J\x1b[H\x1b[1;1HPlease make this\x1b[2;1Hwindow at least 80");
  EXPECT_EQ(renderer_.Render(screen_), FullPaintOfBlankScreen(10, 5));
}

TEST_F(ScreenRendererTest, AResizedModelIsPaintedAnew) {
  PaintAndPlaceCursor();
  screen_.Resize(24);
  EXPECT_EQ(renderer_.Render(screen_), FullPaintOfBlankScreen(10, 5));
  screen_.Resize(23);
  EXPECT_EQ(renderer_.Render(screen_), FullPaintOfBlankScreen(10, 5));
}

TEST_F(ScreenRendererTest, OnlyTheModelsRowsAreAddressed) {
  for (int row = 1; row <= screen_.Rows(); ++row) {
    screen_.MoveCursor(1, row);
    screen_.WriteText("x");
  }
  const std::string frame = renderer_.Render(screen_);
  EXPECT_EQ(frame.find("\x1b[24;"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[23;1H"), std::string::npos);
}

TEST_F(ScreenRendererTest, AClearedScreenIsErasedInItsColoursNotSentCellByCell) {
  PaintAndPlaceCursor();
  screen_.SetAttribute(0x0E);
  for (int row = 1; row <= screen_.Rows(); ++row) {
    screen_.MoveCursor(1, row);
    screen_.WriteText(std::string(79, '#'));
  }
  (void)renderer_.Render(screen_);
  screen_.ClearScreen();
  screen_.MoveCursor(30, 2);
  screen_.SetAttribute(0x70);
  screen_.WriteText("HI");
  screen_.SetAttribute(0x0E);
  // The last frame left the terminal in yellow on black already.
  EXPECT_EQ(renderer_.Render(screen_),
            std::string(ansi::kEraseDisplay) + Cup(30, 2) + "\x1b[0;30;47mHI\x1b[0;93;40m");
}

TEST_F(ScreenRendererTest, BlanksInOtherForegroundsOnTheSameBackgroundAreNotSentAgain) {
  PaintAndPlaceCursor();
  screen_.SetAttribute(0x0E);
  screen_.MoveCursor(10, 5);
  screen_.WriteText(std::string(20, ' '));
  EXPECT_EQ(renderer_.Render(screen_), Cup(30, 5) + "\x1b[0;93;40m");
}

TEST_F(ScreenRendererTest, TheFrameEndsInTheModelsColoursSoTheNextEchoIsTheCharacterAlone) {
  PaintAndPlaceCursor();
  screen_.MoveCursor(10, 6);
  screen_.WriteText("PROMPT: ");
  screen_.SetAttribute(0x0E);
  EXPECT_EQ(renderer_.Render(screen_), Cup(10, 6) + "PROMPT: " + "\x1b[0;93;40m");
  screen_.WriteText("N");
  EXPECT_EQ(renderer_.Render(screen_), "N");
}

TEST(ScreenRendererMonochrome, OwnColoursWithReverseVideoWhereTheBackgroundIsNotBlack) {
  struct Row {
    TextAttribute attribute;
    const char* sequence;
  };
  for (const Row& row : {
           Row{0x07, ""},             // light grey on black: plain, as the erase left it
           Row{0x0E, ""},             // yellow on black: plain as well
           Row{0x70, "\x1b[0;7m"},    // black on light grey, the header: reversed
           Row{0x14, "\x1b[0;7m"},    // red on blue: any background but black is reversed
           Row{0x8F, "\x1b[0;5m"},    // blinking white on black: blinking, plain
           Row{0xF0, "\x1b[0;5;7m"},  // blinking black on light grey
       }) {
    SCOPED_TRACE(int{row.attribute});
    ScreenModel screen(23);
    ScreenRenderer renderer(TerminalTraits{.backgroundColourErase = true, .colour = false});
    (void)renderer.Render(screen);
    screen.SetAttribute(row.attribute);
    screen.MoveCursor(30, 2);
    screen.WriteText("X");
    screen.SetAttribute(kLightGreyOnBlack);
    const std::string frame = renderer.Render(screen);
    EXPECT_EQ(frame.substr(0, frame.find('X') + 1), Cup(30, 2) + row.sequence + "X");
  }
}

TEST(ScreenRendererMonochrome, TheFirstFrameErasesInTheTerminalsColoursAndReversesTheHeader) {
  ScreenModel screen(23);
  ScreenRenderer renderer(TerminalTraits{.backgroundColourErase = false, .colour = false});
  screen.SetAttribute(0x70);
  screen.MoveCursor(30, 2);
  screen.WriteText(" ZAV ");
  screen.SetAttribute(0x0E);
  screen.MoveCursor(47, 6);
  screen.WriteText("NEW");
  // Light grey and yellow on black are both the terminal's own colours: only the header needs an
  // SGR, and blanks on black are left to the erase even without background colour erase.
  EXPECT_EQ(renderer.Render(screen), std::string(ansi::kSgrReset) +
                                         std::string(ansi::kEraseDisplay) + Cup(30, 2) +
                                         "\x1b[0;7m ZAV " + Cup(47, 6) + "\x1b[0mNEW");
  screen.WriteText("Y");
  EXPECT_EQ(renderer.Render(screen), "Y");
}

TEST(ScreenRendererWithoutBce, TheFirstFrameErasesInTheTerminalsColoursAndPaintsEveryCell) {
  ScreenModel screen(23);
  ScreenRenderer renderer(TerminalTraits{.backgroundColourErase = false, .colour = true});
  screen.MoveCursor(7, 3);
  std::string expected = std::string(ansi::kSgrReset) + std::string(ansi::kEraseDisplay);
  expected += Cup(1, 1) + kGreySgr + std::string(80, ' ');
  for (int row = 2; row <= 23; ++row) expected += Cup(1, row) + std::string(80, ' ');
  expected += Cup(7, 3);
  EXPECT_EQ(renderer.Render(screen), expected);
}

TEST(ScreenRendererWithoutBce, NeitherAClearedScreenNorANoticeLeavesACellToAnErase) {
  ScreenModel screen(23);
  ScreenRenderer renderer(TerminalTraits{.backgroundColourErase = false, .colour = true});
  (void)renderer.Render(screen);
  screen.SetAttribute(0x1E);
  for (int row = 1; row <= screen.Rows(); ++row) {
    screen.MoveCursor(1, row);
    screen.WriteText(std::string(79, '#'));
  }
  (void)renderer.Render(screen);
  screen.ClearScreen();
  const std::string cleared = renderer.Render(screen);
  EXPECT_EQ(cleared.find(ansi::kEraseDisplay), std::string::npos);
  EXPECT_NE(cleared.find(std::string(79, ' ')), std::string::npos) << "painted blank by blank";

  (void)renderer.RenderNotice(FitToWindow(kSmallWindowNotice, 40, 10));
  const std::string afterNotice = renderer.Render(screen);
  EXPECT_TRUE(afterNotice.starts_with(std::string(ansi::kSgrReset) +
                                      std::string(ansi::kEraseDisplay) + Cup(1, 1) +
                                      "\x1b[0;93;44m" + std::string(80, ' ')))
      << ::testing::PrintToString(afterNotice.substr(0, 40));
}

// A terminal the renderer draws for: what it is told of it, and what the terminal does.
struct TerminalKind {
  const char* name;
  TerminalTraits traits;
  bool terminalErasesInBackground;
  FakeTerminal::Showing showing;
};

// Shown in test listings as its name.
void PrintTo(const TerminalKind& kind, std::ostream* out) {
  *out << kind.name;
}

class ScreenRendererReplay : public ::testing::TestWithParam<TerminalKind> {};

TEST_P(ScreenRendererReplay, EveryFrameBringsTheTerminalToTheModel) {
  const TerminalKind& kind = GetParam();
  std::mt19937 random(20240601);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  ScreenModel screen;
  ScreenRenderer renderer(kind.traits);
  FakeTerminal terminal(kind.terminalErasesInBackground);
  for (int step = 0; step < 2000; ++step) {
    SCOPED_TRACE(step);
    switch (below(10)) {
      case 0:
        screen.SetAttribute(static_cast<TextAttribute>(below(256)));
        break;
      case 1:
        screen.MoveCursor(1 + below(80), 1 + below(25));
        break;
      case 2: {
        std::string bytes(static_cast<std::size_t>(1 + below(120)), ' ');
        for (char& byte : bytes) byte = static_cast<char>(below(256));
        screen.WriteText(bytes);
        break;
      }
      case 3:
        if (below(20) == 0) screen.ClearScreen();
        if (below(20) == 0) screen.Resize(23 + below(3));
        if (below(20) == 0) renderer.Invalidate();
        break;
      default: {
        // Mostly typing: a few plain characters at the cursor.
        std::string bytes(static_cast<std::size_t>(1 + below(3)), ' ');
        for (char& byte : bytes) byte = static_cast<char>('A' + below(26));
        screen.WriteText(bytes);
        break;
      }
    }
    terminal.Receive(renderer.Render(screen));
    ASSERT_EQ(terminal.DifferenceFrom(screen, kind.showing), "");
  }
  // The closing clear leaves the terminal as it was before the program ran.
  terminal.Receive(renderer.RenderNotice({}));
  EXPECT_EQ(terminal.DifferenceFromBlank(), "");
}

INSTANTIATE_TEST_SUITE_P(
    TerminalKinds, ScreenRendererReplay,
    ::testing::Values(
        // xterm, the Linux console, rxvt: erases fill in the colour last set.
        TerminalKind{"BackgroundColourErase", {true, true}, true, FakeTerminal::Showing::kColours},
        // GNU screen, tmux, vt220-class terminals: erases fill in the terminal's own colours.
        TerminalKind{
            "NoBackgroundColourErase", {false, true}, false, FakeTerminal::Showing::kColours},
        // A type without a database entry: drawn without relying on bce, right on any terminal.
        TerminalKind{
            "ExplicitBlanksOnABceTerminal", {false, true}, true, FakeTerminal::Showing::kColours},
        // NO_COLOR on a terminal with bce: reverse video must not be left to an erase.
        TerminalKind{
            "NoColourOnABceTerminal", {true, false}, true, FakeTerminal::Showing::kMonochrome},
        // xterm-mono, vt100: no colours and no bce.
        TerminalKind{"Monochrome", {false, false}, false, FakeTerminal::Showing::kMonochrome}),
    [](const auto& kind) { return std::string(kind.param.name); });

}  // namespace
