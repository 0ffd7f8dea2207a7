// The screen model's geometry: where written bytes land, how the cursor wraps at column 80 and
// scrolls below the last row, what control codes do, and how a resize keeps the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/ScreenModel.h"

namespace {

// Both differ from 0x07, the attribute a new model starts with, so a cell blanked in the wrong
// attribute shows.
constexpr TextAttribute kBlackOnGrey = 0x70;
constexpr TextAttribute kYellow = 0x0E;

// Every cell a different character, so a shifted or lost cell shows.
void FillWithPattern(ScreenModel& screen) {
  for (int row = 1; row <= screen.Rows(); ++row) {
    screen.MoveCursor(1, row);
    std::string line;
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      // Cells next to each other differ, and a shift by one row or column gives the following
      // letter; the letters repeat after 26.
      line.push_back(static_cast<char>('A' + (row + column) % 26));
    }
    // The last cell is left out, so the screen does not scroll.
    if (row == screen.Rows()) line.pop_back();
    // A full row of 80 wraps the cursor to the next row, which does not scroll above the last one.
    // The fill ends with the cursor in column 80 of the last row, so tests place it themselves
    // afterwards.
    screen.WriteText(line);
  }
}

// The formula must stay the same as in FillWithPattern. For column 7 of row 1, (1 + 7) % 26 is 8,
// which gives 'I'. It does not hold for the last cell of the screen, which the fill leaves alone.
char PatternAt(int column, int row) {
  return static_cast<char>('A' + (row + column) % 26);
}

// Heights below 23 become 23 and those above 25 become 25. The constructor and Resize are checked
// separately, since each takes a height from its caller.
TEST(ScreenModel, RowsAreClamped) {
  for (const auto& [asked, given] : std::vector<std::pair<int, int>>{
           {0, 23}, {22, 23}, {23, 23}, {24, 24}, {25, 25}, {26, 25}, {60, 25}}) {
    SCOPED_TRACE(asked);
    EXPECT_EQ(ScreenModel(asked).Rows(), given);
    ScreenModel resized;
    resized.Resize(asked);
    EXPECT_EQ(resized.Rows(), given);
  }
}

// Reading row 25 also shows that a model built without a height has the full 25 rows, because At
// throws for a row off the screen.
TEST(ScreenModel, StartsBlankInLightGreyWithTheCursorHome) {
  const ScreenModel screen;
  EXPECT_EQ(screen.RowText(1), std::string(80, ' '));
  EXPECT_EQ(screen.At(80, 25), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.Attribute(), 0x07);
}

// The fill leaves the cursor in the bottom right corner, so finding it at column 1 of row 1 shows
// that the clear moved it.
TEST(ScreenModel, ClearScreenBlanksInTheCurrentAttribute) {
  ScreenModel screen;
  FillWithPattern(screen);
  screen.SetAttribute(kBlackOnGrey);
  screen.ClearScreen();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(screen.At(column, row), (Cell{' ', kBlackOnGrey})) << column << "," << row;
    }
  }
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
}

// A bad position is dropped as a whole, not clamped: the cursor stays at 5,6 even if one
// coordinate is valid. The limit is the current height, so rows 24 and 25 are off this 23-row
// screen.
TEST(ScreenModel, MoveCursorOffTheScreenIsIgnored) {
  ScreenModel screen(23);
  screen.MoveCursor(5, 6);
  for (const auto& [column, row] :
       std::vector<std::pair<int, int>>{{0, 1}, {81, 1}, {1, 0}, {1, 24}, {-1, -1}, {80, 25}}) {
    SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
    screen.MoveCursor(column, row);
    EXPECT_EQ(screen.CursorColumn(), 5);
    EXPECT_EQ(screen.CursorRow(), 6);
  }
  screen.MoveCursor(80, 23);
  EXPECT_EQ(screen.CursorColumn(), 80);
  EXPECT_EQ(screen.CursorRow(), 23);
}

// Of the 69 blanks, 61 fill columns 20 to 80 of row 18 and the other 8 go to columns 1 to 8 of row
// 19, which leaves the cursor in column 9. The cells on either side must keep their pattern.
TEST(ScreenModel, BlanksFromColumn20WrapIntoTheNextRow) {
  ScreenModel screen;
  FillWithPattern(screen);
  screen.SetAttribute(kBlackOnGrey);
  screen.MoveCursor(20, 18);
  screen.WriteText(std::string(69, ' '));
  EXPECT_EQ(screen.At(19, 18).character, PatternAt(19, 18));
  for (int column = 20; column <= 80; ++column) {
    EXPECT_EQ(screen.At(column, 18), (Cell{' ', kBlackOnGrey})) << column;
  }
  for (int column = 1; column <= 8; ++column) {
    EXPECT_EQ(screen.At(column, 19), (Cell{' ', kBlackOnGrey})) << column;
  }
  EXPECT_EQ(screen.At(9, 19).character, PatternAt(9, 19));
  EXPECT_EQ(screen.CursorColumn(), 9);
  EXPECT_EQ(screen.CursorRow(), 19);
}

// The model has no pending wrap as many terminals do: the cursor is on the next row before another
// character comes.
TEST(ScreenModel, ACharacterInColumn80SendsTheCursorOnAtOnce) {
  ScreenModel screen;
  screen.MoveCursor(80, 3);
  screen.WriteText("X");
  EXPECT_EQ(screen.At(80, 3).character, 'X');
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 4);
}

TEST(ScreenModel, WritingInTheLastCellScrollsWithABlankRowInTheCurrentAttribute) {
  ScreenModel screen;
  FillWithPattern(screen);
  screen.SetAttribute(kYellow);
  screen.MoveCursor(80, 25);
  screen.WriteText("Z");
  for (int row = 1; row <= 23; ++row) {
    // Everything has moved up by one, so row 1 shows what row 2 held.
    EXPECT_EQ(screen.At(7, row).character, PatternAt(7, row + 1)) << row;
  }
  // Z was written in row 25 and scrolled up with it, so the write comes before the scroll.
  EXPECT_EQ(screen.At(80, 24), (Cell{'Z', kYellow}));
  EXPECT_EQ(screen.At(1, 24).character, PatternAt(1, 25));
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(screen.At(column, 25), (Cell{' ', kYellow})) << column;
  }
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
}

TEST(ScreenModel, LongTextScrollsAsOftenAsItNeeds) {
  ScreenModel screen(23);
  screen.MoveCursor(1, 23);
  // Each full run of 80 ends in the last column and scrolls once. After two scrolls the a's are in
  // row 21 and the b's in row 22, and c starts the blank row 23.
  screen.WriteText(std::string(80, 'a') + std::string(80, 'b') + "c");
  EXPECT_EQ(screen.RowText(21), std::string(80, 'a'));
  EXPECT_EQ(screen.RowText(22), std::string(80, 'b'));
  EXPECT_EQ(screen.RowText(23), "c" + std::string(79, ' '));
  EXPECT_EQ(screen.CursorColumn(), 2);
  EXPECT_EQ(screen.CursorRow(), 23);
}

TEST(ScreenModel, ControlCodesMoveTheCursor) {
  struct Row {
    const char* name;
    int column;
    int row;
    std::string bytes;
    int wantColumn;
    int wantRow;
  };
  const std::vector<Row> rows = {
      {"backspace one left", 10, 5, "\b", 9, 5},
      {"backspace stops at column 1", 2, 5, "\b\b\b", 1, 5},
      {"backspace does not go up a row", 1, 5, "\b", 1, 5},
      {"carriage return to column 1", 40, 5, "\r", 1, 5},
      {"line feed one row down, same column", 40, 5, "\n", 40, 5 + 1},
      {"CR LF", 40, 5, "\r\n", 1, 6},
      {"bell leaves the cursor", 40, 5, "\a", 40, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScreenModel screen;
    FillWithPattern(screen);
    screen.MoveCursor(row.column, row.row);
    screen.WriteText(row.bytes);
    EXPECT_EQ(screen.CursorColumn(), row.wantColumn);
    EXPECT_EQ(screen.CursorRow(), row.wantRow);
    // The codes move the cursor only: a backspace does not blank the character it steps back onto,
    // and a carriage return does not clear the row.
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(screen.At(column, row.row).character, PatternAt(column, row.row)) << column;
    }
  }
}

// A line feed scrolls like a wrap does, but the cursor keeps its column, 30 here.
TEST(ScreenModel, LineFeedOnTheLastRowScrolls) {
  ScreenModel screen;
  FillWithPattern(screen);
  screen.SetAttribute(kBlackOnGrey);
  screen.MoveCursor(30, 25);
  screen.WriteText("\n");
  EXPECT_EQ(screen.At(1, 24).character, PatternAt(1, 25));
  EXPECT_EQ(screen.At(1, 25), (Cell{' ', kBlackOnGrey}));
  EXPECT_EQ(screen.CursorColumn(), 30);
  EXPECT_EQ(screen.CursorRow(), 25);
}

// Bells between and after the letters take no cell, so four letters leave the cursor in column 5.
TEST(ScreenModel, BellShowsNothingAndMovesNothing) {
  ScreenModel screen;
  screen.WriteText("ab\acd\a");
  EXPECT_EQ(screen.RowText(1).substr(0, 5), "abcd ");
  EXPECT_EQ(screen.CursorColumn(), 5);
}

TEST(ScreenModel, ABellAloneLeavesTheCursorWhereItIs) {
  ScreenModel screen;
  const std::uint64_t generation = screen.Generation();
  screen.WriteText("\a");
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Generation(), generation) << "nothing changed on the screen";
}

TEST(ScreenModel, OtherBytesAreStoredAsCharacters) {
  ScreenModel screen;
  // The string is built from a list of characters because a plain literal would end at the zero
  // byte.
  const std::string bytes = {'\0', '\t', '\x0c', '\x1b', '\x7f', '\x80', '\xff', '\x01'};
  screen.WriteText(bytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The model holds characters as unsigned values, so the byte is cast before comparing; a
    // signed char would make 0xff into -1.
    EXPECT_EQ(screen.At(static_cast<int>(i) + 1, 1).character, static_cast<std::uint8_t>(bytes[i]))
        << i;
  }
  // Eight bytes took eight cells, so the tab did not jump to a tab stop and the escape did not
  // start a sequence.
  EXPECT_EQ(screen.CursorColumn(), 9);
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(ScreenModel, WriteLineEndGoesToColumn1OfTheNextRow) {
  ScreenModel screen;
  screen.MoveCursor(33, 7);
  screen.WriteLineEnd();
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 8);

  // The second half runs on the last row, where the line end has to scroll: row 25 moves up to row
  // 24 and the cursor stays in row 25.
  FillWithPattern(screen);
  screen.MoveCursor(33, 25);
  screen.WriteLineEnd();
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.At(1, 24).character, PatternAt(1, 25));
}

TEST(ScreenModel, ResizeKeepsTheTopRowsAndTheCursorOnTheScreen) {
  ScreenModel screen;
  FillWithPattern(screen);
  screen.MoveCursor(12, 25);
  // Rows are cut from the bottom. The cursor was in row 25, so it is pulled up to row 23 and keeps
  // its column.
  screen.Resize(23);
  EXPECT_EQ(screen.At(5, 23).character, PatternAt(5, 23));
  EXPECT_EQ(screen.CursorColumn(), 12);
  EXPECT_EQ(screen.CursorRow(), 23);

  screen.SetAttribute(kYellow);
  // The rows gained are blank in the current attribute; what rows 24 and 25 held before the screen
  // shrank does not come back.
  screen.Resize(25);
  EXPECT_EQ(screen.At(5, 23).character, PatternAt(5, 23));
  EXPECT_EQ(screen.At(5, 24), (Cell{' ', kYellow}));
  EXPECT_EQ(screen.At(80, 25), (Cell{' ', kYellow}));
  EXPECT_EQ(screen.CursorRow(), 23);
}

// Reading off the screen is an error, unlike moving the cursor there, which is ignored. Row 25 is
// out of range because this model has 24 rows.
TEST(ScreenModel, AtOffTheScreenThrows) {
  const ScreenModel screen(24);
  EXPECT_THROW((void)screen.At(0, 1), std::out_of_range);
  EXPECT_THROW((void)screen.At(81, 1), std::out_of_range);
  EXPECT_THROW((void)screen.At(1, 25), std::out_of_range);
}

TEST(ScreenModel, GenerationCountsEveryChange) {
  const std::vector<std::pair<const char*, std::function<void(ScreenModel&)>>> changes = {
      {"write", [](ScreenModel& s) { s.WriteText("x"); }},
      {"backspace", [](ScreenModel& s) { s.WriteText("\b"); }},
      {"carriage return", [](ScreenModel& s) { s.WriteText("\r"); }},
      {"line feed", [](ScreenModel& s) { s.WriteText("\n"); }},
      {"move", [](ScreenModel& s) { s.MoveCursor(1, 1); }},
      {"clear", [](ScreenModel& s) { s.ClearScreen(); }},
      {"line end", [](ScreenModel& s) { s.WriteLineEnd(); }},
      {"resize", [](ScreenModel& s) { s.Resize(23); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    ScreenModel screen;
    // From 5,5 each of these calls has something to change; at the top left corner the backspace,
    // the carriage return and the move would leave the cursor where it was.
    screen.MoveCursor(5, 5);
    const auto before = screen.Generation();
    change(screen);
    // Only growth is required, as one call may count more than one change.
    EXPECT_GT(screen.Generation(), before);
  }
  ScreenModel screen;
  const auto before = screen.Generation();
  screen.WriteText("\a");
  screen.WriteText("");
  (void)screen.RowText(1);
  // A bell, an empty write and a read must leave the count alone, so that an equal count can stand
  // for an unchanged screen.
  EXPECT_EQ(screen.Generation(), before) << "nothing changed";
}

}  // namespace
