// The seed the run takes from the clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "run/RunPort.h"
#include "run/StartAndClose.h"

namespace {

// Each field fills one byte, hours on top and hundredths at the bottom. For the last reading of a
// day, 23 is 0x17, 59 is 0x3B and 99 is 0x63, which gives 0x173B3B63.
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
  // Steps of 7 hours and 13 seconds sample the day: 4 x 60 x 5 x 100 = 120,000 readings, including
  // both ends of the hundredths.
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
  // A set drops duplicates, so the sizes agree only if no two readings share a seed.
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

}  // namespace
