// The run's start-up and closing: the seed taken from the clock, and on a scripted console the
// colours, the cleared screen, the cursor, and the one seeding of the generator from the clock
// reading given.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "console/ColourAndBell.h"
#include "console/Console.h"
#include "console/TextAttribute.h"
#include "datafiles/RandomNumbers.h"
#include "run/RunPort.h"
#include "run/StartAndClose.h"
#include "support/ScriptedConsole.h"
#include "text/ShortText.h"

namespace {

TEST(ClockSeed, PacksTheReadingAByteEachHoursHighest) {
  EXPECT_EQ(ClockSeed(0, 0, 0, 0), 0u);
  EXPECT_EQ(ClockSeed(0, 0, 0, 99), 99u);
  EXPECT_EQ(ClockSeed(0, 0, 1, 0), 0x100u);
  EXPECT_EQ(ClockSeed(0, 1, 0, 0), 0x10000u);
  EXPECT_EQ(ClockSeed(1, 0, 0, 0), 0x1000000u);
  EXPECT_EQ(ClockSeed(23, 59, 59, 99), 0x173B3B63u);
}

TEST(ClockSeed, EveryHundredthOfADayGivesItsOwnSeed) {
  std::set<std::uint64_t> seeds;
  int readings = 0;
  for (int hours = 0; hours < 24; hours += 7) {
    for (int minutes = 0; minutes < 60; ++minutes) {
      for (int seconds = 0; seconds < 60; seconds += 13) {
        for (int hundredths = 0; hundredths < 100; ++hundredths) {
          seeds.insert(ClockSeed(hours, minutes, seconds, hundredths));
          ++readings;
        }
      }
    }
  }
  EXPECT_EQ(seeds.size(), static_cast<std::size_t>(readings));
}

TEST(ReadClock, GivesATimeOfDayInRange) {
  const ClockReading now = ReadClock();
  EXPECT_GE(now.hours, 0);
  EXPECT_LE(now.hours, 23);
  EXPECT_GE(now.minutes, 0);
  EXPECT_LE(now.minutes, 59);
  EXPECT_GE(now.seconds, 0);
  EXPECT_LE(now.seconds, 60);  // a leap second
  EXPECT_GE(now.hundredths, 0);
  EXPECT_LE(now.hundredths, 99);
}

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
