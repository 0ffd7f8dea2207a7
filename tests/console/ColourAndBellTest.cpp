// SetColours and Beep on a scripted console: the attributes the program's calls give, the
// arguments that change nothing, and a bell that rings without moving the cursor.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "console/ColourAndBell.h"
#include "console/Console.h"
#include "console/TextAttribute.h"
#include "support/ScriptedConsole.h"

namespace {

// The destructor body runs before console_ is destroyed, so the console functions are unbound
// while the object they point to still exists.
class ColoursTest : public ::testing::Test {
 protected:
  ColoursTest() { BindConsole(&console_); }
  ~ColoursTest() override { BindConsole(nullptr); }

  ScriptedConsole console_;
};

TEST_F(ColoursTest, SetColoursReplacesTheAttribute) {
  // The background fills the high four bits and the foreground the low four: 14 on 0 gives 0x0E,
  // and 0 on 7 gives 0x70.
  SetColours(14, 0);
  EXPECT_EQ(CurrentAttribute(), 0x0E);
  SetColours(0, 7);
  EXPECT_EQ(CurrentAttribute(), 0x70);
  WriteText("x");
  EXPECT_EQ(console_.Screen().At(1, 1), (Cell{'x', 0x70}));
}

TEST_F(ColoursTest, SetColoursOutOfRangeLeavesTheAttribute) {
  SetColours(11, 0);
  // The whole call is dropped: had the foreground 8 alone been taken, the attribute would read
  // 0x08, not 0x0B.
  SetColours(8, 8);
  EXPECT_EQ(CurrentAttribute(), 0x0B);
  SetColours(32, 0);
  EXPECT_EQ(CurrentAttribute(), 0x0B);
}

TEST_F(ColoursTest, BeepRingsTheBellAndLeavesTheScreen) {
  MoveCursor(30, 12);
  WriteText("ab");
  // A copy, so it keeps the row as it was before the bell.
  const ScreenModel before = console_.Screen();
  Beep();
  EXPECT_EQ(console_.Bells(), 1);
  EXPECT_EQ(console_.Screen().CursorColumn(), 32);
  EXPECT_EQ(console_.Screen().CursorRow(), 12);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(console_.Screen().At(column, 12), before.At(column, 12)) << column;
  }
  Beep();
  EXPECT_EQ(console_.Bells(), 2);
}

TEST_F(ColoursTest, EachBellInTheTextRingsWhereItStands) {
  MoveCursor(1, 3);
  WriteText("ab\acd\a");
  // Pairs of column and row: "ab" fills columns 1 and 2, so the first bell rings at 3, and "cd"
  // moves the second to 5. A bell takes up no cell.
  const std::vector<std::pair<int, int>> rung = {{3, 3}, {5, 3}};
  EXPECT_EQ(console_.BellCursors(), rung);
  EXPECT_EQ(console_.Screen().RowText(3).substr(0, 5), "abcd ");
}

}  // namespace
