// What the Windows console port writes of the screen model: the first paint the whole window in
// as few blocks as the console takes, the model at its top left and the rest blank; then only
// the changed span of each changed row; the notice and the closing clear in the console's own
// colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ScreenModel.h"
#include "console/windows/ConsoleCells.h"
#include "console/windows/ConsoleFrame.h"

namespace {

// What cells outside the model, and cells nothing was written to, are expected to carry.
constexpr WORD kConsoleLightGrey = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

// The window the blocks leave, as characters and attributes, starting from `fill`.
struct Window {
  int columns;
  int rows;
  // Row by row from the top left. Cells start zeroed, not blank, so one that no block ever wrote
  // differs from a written space.
  std::vector<CHAR_INFO> cells;
  Window(int windowColumns, int windowRows)
      : columns(windowColumns),
        rows(windowRows),
        cells(static_cast<std::size_t>(windowColumns * windowRows), CHAR_INFO{}) {}
  // Copies the blocks in order, a later one overwriting an earlier. The size and the right and
  // bottom edges are checked before a block is copied, so a bad block ends the call instead of
  // writing outside the window.
  void Apply(const std::vector<CellBlock>& blocks) {
    for (const CellBlock& block : blocks) {
      ASSERT_EQ(block.cells.size(), static_cast<std::size_t>(block.columns * block.rows));
      ASSERT_LE(block.column + block.columns, columns);
      ASSERT_LE(block.row + block.rows, rows);
      for (int row = 0; row < block.rows; ++row) {
        for (int column = 0; column < block.columns; ++column) {
          At(block.column + column, block.row + row) =
              block.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(block.columns) +
                          static_cast<std::size_t>(column)];
        }
      }
    }
  }
  // Counts from 0, while the model's MoveCursor counts from 1: the model's (30, 2) is the window's
  // (29, 1).
  CHAR_INFO& At(int column, int row) {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)];
  }
  // The span must end within its row, as a longer one would run on into the next.
  std::wstring Text(int column, int row, int length) {
    std::wstring text;
    for (int i = 0; i < length; ++i) text += At(column + i, row).Char.UnicodeChar;
    return text;
  }
};

// A title in row 2 and one corner glyph in row 25, with the other rows left blank. The attribute
// is still 0x0E on return, so text a test writes afterwards is yellow.
ScreenModel FormLike() {
  ScreenModel screen;
  screen.ClearScreen();
  screen.MoveCursor(30, 2);
  screen.SetAttribute(0x70);
  screen.WriteText(" ZAV LOTTO SETUP ");
  screen.SetAttribute(0x0E);
  screen.MoveCursor(1, 25);
  screen.WriteText("\xC9");  // a box corner, to see the PC glyph arrive as UTF-16
  return screen;
}

// Counts every cell sent, including unchanged ones that lie inside a block.
int CellsIn(const std::vector<CellBlock>& blocks) {
  int cells = 0;
  for (const CellBlock& block : blocks) cells += block.columns * block.rows;
  return cells;
}

TEST(ConsoleFrame, TheFirstPaintIsTheWholeWindowInOneBlock) {
  ConsoleFrame frame;
  const std::vector<CellBlock> blocks = frame.Repaint(FormLike(), 80, 25);
  ASSERT_EQ(blocks.size(), 1U);
  EXPECT_EQ(blocks[0].column, 0);
  EXPECT_EQ(blocks[0].row, 0);
  EXPECT_EQ(blocks[0].columns, 80);
  EXPECT_EQ(blocks[0].rows, 25);
  Window window(80, 25);
  window.Apply(blocks);
  EXPECT_EQ(window.Text(29, 1, 17), L" ZAV LOTTO SETUP ");
  EXPECT_EQ(window.At(29, 1).Attributes, ConsoleAttribute(0x70));
  EXPECT_EQ(window.At(0, 24).Char.UnicodeChar, L'\u2554');
  EXPECT_EQ(window.At(0, 24).Attributes, ConsoleAttribute(0x0E));
  // Nothing was written at this corner, so it shows the colours that clearing the screen left.
  EXPECT_EQ(window.At(79, 0).Attributes, kConsoleLightGrey);
}

TEST(ConsoleFrame, AWindowLargerThanTheScreenIsBlankBesideAndBelowIt) {
  ConsoleFrame frame;
  Window window(100, 30);
  // Filled with a mark first, so the blanks found below must have been written by the paint and
  // not merely left alone.
  for (CHAR_INFO& cell : window.cells) cell.Char.UnicodeChar = L'#';
  window.Apply(frame.Repaint(FormLike(), 100, 30));
  EXPECT_EQ(window.Text(29, 1, 17), L" ZAV LOTTO SETUP ");
  // The first column right of the 80-column screen, the window's far corner, and the first row
  // below the screen's 25.
  for (const auto& [column, row] : {std::pair{80, 0}, std::pair{99, 29}, std::pair{0, 25}}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(window.At(column, row).Char.UnicodeChar, L' ');
    EXPECT_EQ(window.At(column, row).Attributes, kConsoleLightGrey);
  }
}

// 400 by 120 is 48000 cells, more than one block may hold, so the paint is split into bands of
// full-width rows.
TEST(ConsoleFrame, AHugeWindowGoesOutInBandsTheConsoleTakes) {
  ConsoleFrame frame;
  const std::vector<CellBlock> blocks = frame.Repaint(FormLike(), 400, 120);
  ASSERT_GT(blocks.size(), 1U);
  // The row the next band must start at; each band moves it on by its height, so a gap or an
  // overlap fails at once.
  int nextRow = 0;
  for (const CellBlock& block : blocks) {
    EXPECT_LE(block.columns * block.rows, ConsoleFrame::kMaxBlockCells);
    EXPECT_EQ(block.row, nextRow) << "whole rows, top down, none twice";
    EXPECT_EQ(block.columns, 400);
    nextRow += block.rows;
  }
  // The bands reach the bottom row and do not go past it.
  EXPECT_EQ(nextRow, 120);
}

// The steps build on each other: Changes compares the model with what the frame last handed out
// and then remembers the new state, so each call yields only what was written since the call
// before.
TEST(ConsoleFrame, AfterTheFirstPaintOnlyTheChangedSpanOfEachChangedRowIsWritten) {
  ScreenModel screen = FormLike();
  ConsoleFrame frame;
  Window window(80, 25);
  window.Apply(frame.Repaint(screen, 80, 25));
  ASSERT_TRUE(frame.Knows(screen));
  EXPECT_TRUE(frame.Changes(screen).empty()) << "nothing changed, nothing written";

  // An echo: one cell.
  screen.MoveCursor(47, 6);
  screen.WriteText("O");
  std::vector<CellBlock> blocks = frame.Changes(screen);
  ASSERT_EQ(blocks.size(), 1U);
  EXPECT_EQ(blocks[0].column, 46);
  EXPECT_EQ(blocks[0].row, 5);
  EXPECT_EQ(blocks[0].columns, 1);
  EXPECT_EQ(blocks[0].rows, 1);
  EXPECT_EQ(blocks[0].cells[0].Char.UnicodeChar, L'O');

  // Two rows, each from its first to its last change.
  screen.MoveCursor(10, 8);
  screen.WriteText("A");
  screen.MoveCursor(20, 8);
  screen.WriteText("B");
  screen.MoveCursor(5, 12);
  screen.WriteText("C");
  blocks = frame.Changes(screen);
  ASSERT_EQ(blocks.size(), 2U);
  EXPECT_EQ(blocks[0].row, 7);
  EXPECT_EQ(blocks[0].column, 9);
  EXPECT_EQ(blocks[0].columns, 11);
  EXPECT_EQ(blocks[1].row, 11);
  EXPECT_EQ(CellsIn(blocks), 12);
  window.Apply(blocks);
  EXPECT_EQ(window.Text(9, 7, 11), L"A         B");
  EXPECT_TRUE(frame.Changes(screen).empty());

  // Rows next to each other: one block over the changed columns of both.
  screen.MoveCursor(30, 14);
  screen.WriteText("D");
  screen.MoveCursor(40, 15);
  screen.WriteText("E");
  blocks = frame.Changes(screen);
  ASSERT_EQ(blocks.size(), 1U);
  EXPECT_EQ(blocks[0].row, 13);
  EXPECT_EQ(blocks[0].rows, 2);
  EXPECT_EQ(blocks[0].column, 29);
  EXPECT_EQ(blocks[0].columns, 11);
  window.Apply(blocks);
  EXPECT_EQ(window.At(29, 13).Char.UnicodeChar, L'D');
  EXPECT_EQ(window.At(39, 14).Char.UnicodeChar, L'E');
  EXPECT_EQ(window.At(39, 13).Char.UnicodeChar, L' ') << "the unchanged cells stay as they were";

  // The closing clear: the rows that held something, and no other.
  screen.SetAttribute(0x07);
  screen.ClearScreen();
  blocks = frame.Changes(screen);
  for (const CellBlock& block : blocks) {
    // Holds for a block that covers row index 2, counted from 0, wherever the block starts.
    EXPECT_FALSE(block.row <= 2 && 2 < block.row + block.rows) << "row 3 was blank already";
  }
  window.Apply(blocks);
  for (const CHAR_INFO& cell : window.cells) EXPECT_EQ(cell.Char.UnicodeChar, L' ');
}

// Repaint is what makes a screen known; a new height or Forget ends that.
TEST(ConsoleFrame, KnowsTheWindowOnlyUntilForgottenAndForTheRowsItPainted) {
  ConsoleFrame frame;
  ScreenModel screen;
  EXPECT_FALSE(frame.Knows(screen)) << "nothing painted yet";
  (void)frame.Repaint(screen, 80, 25);
  EXPECT_TRUE(frame.Knows(screen));
  screen.Resize(23);
  EXPECT_FALSE(frame.Knows(screen)) << "a screen of another height is painted afresh";
  (void)frame.Repaint(screen, 80, 23);
  // The frame was repainted at the new height just before, so only Forget can explain the answer
  // that follows.
  frame.Forget();
  EXPECT_FALSE(frame.Knows(screen));
}

// Filled needs no frame and no model. It takes a console attribute as it is and gives it to every
// cell, those behind the text included.
TEST(ConsoleFrame, FillsAWindowInTheConsolesColoursWithLinesFromTheTopLeft) {
  constexpr WORD kWhiteOnBlue = 0x1F;
  Window window(40, 5);
  window.Apply(ConsoleFrame::Filled(40, 5, kWhiteOnBlue, {"Please make this window", "larger."}));
  // The first line has 23 characters and the second 7; reading one more of each shows that the
  // rest of the row is blank.
  EXPECT_EQ(window.Text(0, 0, 24), L"Please make this window ");
  EXPECT_EQ(window.Text(0, 1, 8), L"larger. ");
  for (const CHAR_INFO& cell : window.cells) EXPECT_EQ(cell.Attributes, kWhiteOnBlue);
  EXPECT_EQ(window.At(39, 4).Char.UnicodeChar, L' ');
}

}  // namespace
