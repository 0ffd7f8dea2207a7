// The run's start-up and closing on a scripted console: colours, the cleared screen, the cursor,
// and the one seeding of the generator from the clock given.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/ColourAndBell.h"
#include "console/Console.h"
#include "datafiles/RandomNumbers.h"
#include "run/StartAndClose.h"
#include "support/ScriptedConsole.h"
#include "text/ShortText.h"

namespace {

class ScreenStartAndClose : public ::testing::Test {
 protected:
  void SetUp() override { BindConsole(&console_); }
  void TearDown() override { BindConsole(nullptr); }

  // Leaves coloured text all over the screen and the cursor away from the top left.
  void Scribble() {
    SetColours(14, 1);
    for (int row = 1; row <= console_.Screen().Rows(); ++row) {
      MoveCursor(5, row);
      WriteText(ShortText("SCRIBBLE"));
    }
  }

  void ExpectBlankLightGreyOnBlack() {
    const ScreenModel& screen = console_.Screen();
    EXPECT_EQ(screen.Attribute(), kLightGreyOnBlack);
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.CursorRow(), 1);
    for (int row = 1; row <= screen.Rows(); ++row) {
      for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        ASSERT_EQ(screen.At(column, row), (Cell{' ', kLightGreyOnBlack})) << column << "," << row;
      }
    }
  }

  static std::vector<std::uint32_t> Draws() {
    std::vector<std::uint32_t> draws;
    draws.reserve(8);
    for (int i = 0; i < 8; ++i) draws.push_back(RandomBits());
    return draws;
  }

  ScriptedConsole console_;
};

TEST_F(ScreenStartAndClose, PrepareScreenClearsInLightGreyOnBlack) {
  Scribble();
  PrepareScreen(ClockReading{12, 34, 56, 78});
  ExpectBlankLightGreyOnBlack();
}

TEST_F(ScreenStartAndClose, PrepareScreenSeedsFromTheClockReading) {
  PrepareScreen(ClockReading{12, 34, 56, 78});
  const std::vector<std::uint32_t> prepared = Draws();
  SeedRandom(ClockSeed(12, 34, 56, 78));
  EXPECT_EQ(Draws(), prepared);

  PrepareScreen(ClockReading{12, 34, 56, 79});
  EXPECT_NE(Draws(), prepared);
}

TEST_F(ScreenStartAndClose, RestoreScreenClearsInLightGreyOnBlack) {
  Scribble();
  RestoreScreen();
  ExpectBlankLightGreyOnBlack();
  // Shown as the console's own blank window, not in the model's colours.
  EXPECT_EQ(console_.ClosingClears(), 1);
}

}  // namespace
